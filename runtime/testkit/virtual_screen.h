#pragma once
// The test kit's terminal emulator: what the escape sequences a run wrote
// leave on a screen.

#include <string>
#include <string_view>
#include <vector>

namespace rt {

// What a terminal of `cols` by `rows` shows after the bytes written to it
// (UTF-8): text with wide characters, line feeds with their carriage return,
// the wrap at the right edge, and the cursor and erase sequences the runtime
// uses. Others are ignored.
class VirtualScreen {
 public:
  VirtualScreen(int cols, int rows);
  void feed(std::string_view bytes);
  std::string row(int r) const;  // trailing blanks removed
  std::string text() const;      // rows joined by line feeds, trailing blank rows removed
  int cursor_row() const { return row_; }
  int cursor_col() const { return col_ < cols_ ? col_ : cols_ - 1; }
  int scrolled() const { return scrolled_; }  // lines pushed off the top

 private:
  void put(char32_t c);
  void line_feed();
  void erase(int row, int from, int to);
  void sequence(char final, const std::vector<int>& params);

  int cols_, rows_;
  std::vector<std::vector<char32_t>> cells_;  // 0: right half of a wide character
  int row_ = 0, col_ = 0;                     // col_ == cols_: a wrap is pending
  int saved_row_ = 0, saved_col_ = 0;
  int scrolled_ = 0;
};

}  // namespace rt
