#include "runtime/screen.h"

namespace rt {

int char_columns(char32_t c) {
  if (c == 0) return 0;
  // Combining marks and zero-width characters.
  if ((c >= 0x0300 && c <= 0x036F) || (c >= 0x200B && c <= 0x200F) || (c >= 0xFE00 && c <= 0xFE0F) ||
      (c >= 0x3099 && c <= 0x309A))
    return 0;
  // East Asian wide and full-width ranges.
  if ((c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
      (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
      (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
      (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD))
    return 2;
  return 1;
}

std::vector<char32_t> decode_utf8(std::string_view s) {
  std::vector<char32_t> out;
  size_t i = 0;
  while (i < s.size()) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      unsigned char cont = static_cast<unsigned char>(s[i + k]);
      if ((cont >> 6) != 0x2) ok = false;
      c = (c << 6) | (cont & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(c);
    i += len;
  }
  return out;
}

std::string encode_utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

int text_columns(std::string_view utf8) {
  int n = 0;
  for (char32_t c : decode_utf8(utf8)) n += char_columns(c);
  return n;
}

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
