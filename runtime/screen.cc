#include "runtime/screen.h"

#include <vector>

#include "runtime/utf8.h"

namespace rt {

Screen::Screen() { clear(); }

void Screen::clear() {
  for (auto& row : cells_) row.fill(U' ');
  dirty_.fill(true);
  row_ = 0;
  col_ = 0;
}

void Screen::scroll_if_needed() {
  while (row_ >= kRows) {
    for (int r = 0; r + 1 < kRows; ++r) cells_[r] = cells_[r + 1];
    cells_[kRows - 1].fill(U' ');
    dirty_.fill(true);
    --row_;
  }
}

void Screen::put_glyph(int row, int col, char32_t c, int width) {
  if (c < 0x20 || c == 0x7F) c = ' ';  // control characters never reach the grid
  auto& cells = cells_[row];
  // Overwriting half of a wide character blanks its other half.
  if (cells[col] == 0 && col > 0) cells[col - 1] = U' ';
  int end = col + width;  // first column after the new character
  if (end < kCols && cells[end] == 0) cells[end] = U' ';
  cells[col] = c;
  if (width == 2) cells[col + 1] = 0;
  dirty_[row] = true;
}

void Screen::put_char(char32_t c) {
  int width = char_columns(c);
  if (width == 0) return;
  if (col_ + width > kCols) new_line();
  scroll_if_needed();
  put_glyph(row_, col_, c, width);
  col_ += width;
}

void Screen::print_text(std::string_view utf8) {
  scroll_if_needed();
  for (char32_t c : decode_utf8(utf8)) put_char(c);
}

void Screen::new_line() {
  ++row_;
  col_ = 0;
}

void Screen::print_line(std::string_view utf8) {
  print_text(utf8);
  new_line();
}

void Screen::put_row(int row, std::string_view utf8) {
  if (row < 0 || row >= kRows) return;
  // The row shows the new text alone: what an earlier prompt left there
  // would read as part of it.
  cells_[row].fill(U' ');
  dirty_[row] = true;
  put_text(row, 0, utf8);
  row_ = row + 1;
  col_ = 0;
}

void Screen::put_text(int row, int col, std::string_view utf8) {
  if (row < 0 || row >= kRows || col < 0) return;
  for (char32_t c : decode_utf8(utf8)) {
    int width = char_columns(c);
    if (width == 0) continue;
    if (col + width > kCols) break;
    put_glyph(row, col, c, width);
    col += width;
  }
}

std::string Screen::row_text(int row) const {
  std::string out;
  for (Cell cell : cells_[row])
    if (cell != 0) out += encode_utf8(cell);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string Screen::text() const {
  std::vector<std::string> rows;
  for (int r = 0; r < kRows; ++r) rows.push_back(row_text(r));
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  std::string out;
  for (const auto& r : rows) out += r + "\n";
  return out;
}

std::array<bool, Screen::kRows> Screen::take_dirty() {
  auto d = dirty_;
  dirty_.fill(false);
  return d;
}

}  // namespace rt
