#pragma once
// Sequential text files of comma-separated records: field reads, line reads
// and the end-of-file test on what was read, write and print records on what
// will be written.

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace rt {

// A fault inside the runtime: the run cannot go on. The text says what went
// wrong, naming the file and line where there is one. Names in it come from
// outside: it is kept as visible_text shows it, so that a NUL in a name
// cannot cut it short.
class Fault : public std::runtime_error {
 public:
  explicit Fault(const std::string& what);
};

class RecordReader {
 public:
  RecordReader(std::string name, std::string contents);

  // True once only blank space (blanks, tabs, line ends) remains.
  bool at_end() const;
  // The next comma-separated field as a number. Fields go on along the line
  // and on to the next line; blanks around a field and blank lines between
  // fields are skipped. A field that is not a finite number, or no field
  // before the end of the file, is a fault.
  float field();
  // The rest of the current line, commas included, without its line end.
  // A line ends at LF, CR LF or a CR alone.
  std::string line();

 private:
  [[noreturn]] void fail(std::string_view what) const;
  bool ends_line(size_t i) const;
  void skip_blanks(bool lines_too);

  std::string name_;
  std::string data_;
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
  const std::string& contents() const { return out_; }

 private:
  // A number that is not finite is a fault, before any of its record is written.
  void check(float value) const;

  std::string name_;
  std::string out_;
};

// Shows a field's text in a message, in double quotes: a quote or backslash
// of its own escaped with a backslash, the rest as visible_text shows it,
// long texts cut.
std::string quoted_for_message(std::string_view text);
// What is wrong with a field that is no finite float, with its text;
// `binary` when the file it came from is no text at all.
std::string why_not_a_number(std::string_view text, bool binary = false);

}  // namespace rt
