#pragma once
// The console window's text grid: 80 columns by 25 rows, a print position,
// and the wide (two-column) characters of Japanese text.

#include <array>
#include <string>
#include <string_view>

namespace rt {

class Screen {
 public:
  static constexpr int kCols = 80;
  static constexpr int kRows = 25;

  Screen();

  // Empties the grid and puts the print position at the start of row 0.
  void clear();
  // Text at the print position, wrapping at the right edge; the print
  // position then moves to the start of the next row. Printing below the
  // last row scrolls the grid up.
  void print_line(std::string_view utf8);
  // Text at the print position that leaves the position where the text ends,
  // for a prompt whose answer follows on the same row.
  void print_text(std::string_view utf8);
  void new_line();
  // The row replaced by the text from column 0, cut at the right edge; the
  // print position moves to the start of the following row.
  void put_row(int row, std::string_view utf8);
  // Text over one row from `col`, cut at the right edge, leaving the print
  // position where it is: a box drawn over the grid.
  void put_text(int row, int col, std::string_view utf8);

  int print_row() const { return row_; }
  int print_col() const { return col_; }
  // The row's text with trailing blanks removed.
  std::string row_text(int row) const;
  // All rows joined by line feeds, trailing blank rows removed.
  std::string text() const;

  // Rows changed since the last call, for a display that redraws them.
  std::array<bool, kRows> take_dirty();

 private:
  // A character, or 0 for the right half of a wide character.
  using Cell = char32_t;
  void put_char(char32_t c);
  void scroll_if_needed();
  void put_glyph(int row, int col, char32_t c, int width);

  std::array<std::array<Cell, kCols>, kRows> cells_;
  std::array<bool, kRows> dirty_{};
  int row_ = 0;
  int col_ = 0;
};

}  // namespace rt
