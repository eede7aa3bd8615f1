#pragma once
// What the readers of the text formats share: lines (a CR before LF belongs to
// the line end), words split at blanks, coordinates that must be finite
// numbers, and faults naming the file and the line.

#include <cstddef>
#include <string>
#include <string_view>

namespace hullslice {

class TextLines {
 public:
  // `lines_before`: the lines of the file before these bytes, for the
  // line numbers the faults show.
  TextLines(std::string_view bytes, const std::string& name, int lines_before = 0)
      : bytes_(bytes), name_(name), line_(lines_before) {}
  // The next line without its line end; false at the end of the bytes.
  bool next(std::string_view& line);
  int line_number() const { return line_; }
  // Where the bytes after the last line read begin.
  std::size_t offset() const { return at_; }
  [[noreturn]] void fail(std::string_view what) const;

 private:
  std::string_view bytes_;
  const std::string& name_;
  std::size_t at_ = 0;
  int line_ = 0;
};

// The next word of `rest`, taken off it; empty when none is left.
std::string_view next_word(std::string_view& rest);
// A coordinate: a finite number, else a fault on the current line.
float coordinate(std::string_view word, const TextLines& lines);
// A whole number from `least` up, else a fault on the current line.
long long whole_number(std::string_view word, long long least, const TextLines& lines);

}  // namespace hullslice
