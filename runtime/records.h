#pragma once
// Sequential text files of comma-separated records: field reads, line reads,
// record reads and the end-of-file test on what was read, write and print
// records on what will be written.

#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/fault.h"

namespace rt {

// The items of one record as read, with the file and line it stands on, so
// that whoever takes it apart can name them in a fault.
class Record {
 public:
  Record(std::string file, int line, std::vector<std::string> items, bool ended = false)
      : file_(std::move(file)), line_(line), items_(std::move(items)), ended_(ended) {}

  // No record was left to read: the file ended before it. Such a record has
  // no items and stands on the file's last line with text.
  bool ended() const { return ended_; }
  size_t size() const { return items_.size(); }
  // The item as it stands in the line, blanks around it removed.
  std::string_view item(size_t i) const { return items_[i]; }
  // The item as a number; one that is not a finite float is a fault.
  float number(size_t i) const;
  // The item as a text in double quotes, a quote inside it doubled; any
  // other item is a fault.
  std::string text(size_t i) const;
  // A fault naming the file and the record's line.
  [[noreturn]] void fail(std::string_view what) const;

 private:
  std::string file_;
  int line_;
  std::vector<std::string> items_;
  bool ended_;
};

class RecordReader {
 public:
  // A byte-order mark at the very start, which spreadsheets and editors put
  // before UTF-8 text, is no part of the contents; one anywhere else is.
  // UTF-16 that starts with its mark is read as its text; UTF-16 without
  // one fails, named as such.
  //
  // `readable` gives a field that is no UTF-8 as the text the terminal can
  // show (Shift-JIS from an older program, say), for the messages; none
  // leaves its bytes escaped.
  using Readable = std::function<std::optional<std::string>(std::string_view)>;
  RecordReader(std::string name, std::string contents, Readable readable = {});

  // True once only blank space (blanks, tabs, line ends) remains.
  bool at_end() const;
  // The next comma-separated field as a number. Fields go on along the line
  // and on to the next line; blanks around a field and blank lines between
  // fields are skipped. A field that is not a finite number, or no field
  // before the end of the file, is a fault.
  float field();
  // The next line with text as one record of exactly out.size() numbers,
  // separated by commas (blank lines before it skipped, blanks around each
  // field, a comma at the end of the line allowed). A line with more or
  // fewer fields, a field that is not a finite number, and a line of text
  // alone where the file's first record is due (a header) are faults
  // naming the line.
  void numbers(std::span<float> out);
  // The rest of the current line, commas included, without its line end.
  // A line ends at LF, CR LF or a CR alone.
  std::string line();
  // The next line with text as one record of RecordWriter::write_record:
  // items separated by commas, a text in double quotes (commas inside it) one
  // item. Blank lines before it are skipped; at the end of the file the
  // record has ended().
  Record record();
  // The same for a record of RecordWriter::print_record: items separated by
  // blanks.
  Record printed_record();
  // The number of the file's last line with text, 1 when it has none.
  int last_text_line() const;

 private:
  [[noreturn]] void fail(std::string_view what) const;
  // What is wrong with a field that is no finite float, with its text as
  // the terminal can show it.
  std::string why_not(std::string_view text) const;
  std::string quoted(std::string_view text) const;
  bool ends_line(size_t i) const;
  void skip_blanks(bool lines_too);
  // The rest of the current line without its line end; the read position
  // moves on to the next line.
  std::string_view take_line();
  Record next_record(bool printed);

  std::string name_;
  std::string data_;
  Readable readable_;
  bool binary_;  // a NUL byte anywhere: the file is no text
  bool started_ = false;  // a field, line or record has been taken
  size_t pos_ = 0;
  int line_no_ = 1;
  // Where the end-of-file test last found text (or the end) at or after
  // the read position; only blank space lies between the two.
  mutable size_t text_at_ = 0;
  mutable bool text_known_ = false;
};

// One item of a write record: a number or a text.
using Item = std::variant<float, std::string_view>;

class RecordWriter {
 public:
  // `name` is the file's, for the message of a fault.
  explicit RecordWriter(std::string name = "") : name_(std::move(name)) {}
  // Items separated by commas; texts in double quotes, a quote inside doubled.
  // A number that is not finite, or a text with a line break, is a fault.
  void write_record(std::initializer_list<Item> items);
  // Numbers separated by one blank.
  void print_record(std::initializer_list<float> numbers);
  const std::string& name() const { return name_; }
  const std::string& contents() const { return out_; }

 private:
  // A number that is not finite is a fault, before any of its record is written.
  void check(float value) const;

  std::string name_;
  std::string out_;
};

// A space that looks like a blank and is none: the no-break space (U+00A0)
// that spreadsheets and web pages put in, the narrow one, the typographic
// spaces. No number reads with one, and a message shows it as its code.
bool odd_space(char32_t c);

// Shows a field's text in a message, in double quotes: a quote or backslash
// of its own escaped with a backslash, an odd space as \u00A0, the rest as
// visible_text shows it, long texts cut.
std::string quoted_for_message(std::string_view text);
// What is wrong with a field that is no finite float, with its text;
// `binary` when the file it came from is no text at all.
// `shown` is the text as the terminal can show it, when that differs.
std::string why_not_a_number(std::string_view text, bool binary = false, std::optional<std::string> shown = {});
// The comma-separated fields of one line, blanks around each removed.
std::vector<std::string_view> split_fields(std::string_view line);
// A line whose fields are all numbers: a record, not a header.
bool numeric_line(std::string_view line);

}  // namespace rt
