#include "runtime/testkit/virtual_screen.h"

#include <algorithm>

#include "runtime/utf8.h"

namespace rt {

VirtualScreen::VirtualScreen(int cols, int rows)
    : cols_(cols), rows_(rows), cells_(static_cast<size_t>(rows), std::vector<char32_t>(static_cast<size_t>(cols), U' ')) {}

void VirtualScreen::line_feed() {
  col_ = 0;
  if (++row_ < rows_) return;
  row_ = rows_ - 1;
  cells_.erase(cells_.begin());
  cells_.emplace_back(static_cast<size_t>(cols_), U' ');
  ++scrolled_;
}

void VirtualScreen::erase(int row, int from, int to) {
  for (int c = from; c < to && c < cols_; ++c) cells_[static_cast<size_t>(row)][static_cast<size_t>(c)] = U' ';
}

void VirtualScreen::put(char32_t c) {
  int width = char_columns(c);
  if (width == 0) return;
  if (col_ + width > cols_) line_feed();
  auto& cells = cells_[static_cast<size_t>(row_)];
  if (cells[static_cast<size_t>(col_)] == 0 && col_ > 0) cells[static_cast<size_t>(col_ - 1)] = U' ';
  if (col_ + width < cols_ && cells[static_cast<size_t>(col_ + width)] == 0) cells[static_cast<size_t>(col_ + width)] = U' ';
  cells[static_cast<size_t>(col_)] = c;
  if (width == 2) cells[static_cast<size_t>(col_ + 1)] = 0;
  col_ += width;
}

void VirtualScreen::sequence(char final, const std::vector<int>& params) {
  auto param = [&](size_t i, int fallback) { return i < params.size() && params[i] > 0 ? params[i] : fallback; };
  int mode = params.empty() ? 0 : params[0];
  int col = cursor_col();
  switch (final) {
    case 'H':
      row_ = std::min(param(0, 1), rows_) - 1;
      col_ = std::min(param(1, 1), cols_) - 1;
      break;
    case 'K':
      if (mode == 0) erase(row_, col, cols_);
      if (mode == 1) erase(row_, 0, col + 1);
      if (mode == 2) erase(row_, 0, cols_);
      col_ = col;
      break;
    case 'J':
      if (mode == 0) {
        erase(row_, col, cols_);
        for (int r = row_ + 1; r < rows_; ++r) erase(r, 0, cols_);
      }
      if (mode == 2)
        for (int r = 0; r < rows_; ++r) erase(r, 0, cols_);
      col_ = col;
      break;
    default:
      break;  // colours, window requests
  }
}

void VirtualScreen::feed(std::string_view bytes) {
  std::vector<char32_t> chars = decode_utf8(bytes);
  for (size_t i = 0; i < chars.size(); ++i) {
    char32_t c = chars[i];
    if (c == 0x1b && i + 1 < chars.size()) {
      char32_t kind = chars[++i];
      if (kind == '[') {
        std::vector<int> params(1, 0);
        while (++i < chars.size()) {
          char32_t p = chars[i];
          if (p >= '0' && p <= '9') {
            params.back() = params.back() * 10 + static_cast<int>(p - '0');
          } else if (p == ';') {
            params.push_back(0);
          } else if (p == '?') {
            continue;
          } else {
            sequence(static_cast<char>(p), params);
            break;
          }
        }
      } else if (kind == ']') {
        while (++i < chars.size() && chars[i] != 0x07) {
        }
      } else if (kind == '7') {
        saved_row_ = row_;
        saved_col_ = col_;
      } else if (kind == '8') {
        row_ = saved_row_;
        col_ = saved_col_;
      }
    } else if (c == '\n') {
      line_feed();
    } else if (c == '\r') {
      col_ = 0;
    } else if (c == '\b') {
      col_ = std::max(0, cursor_col() - 1);
    } else if (c >= 0x20 && c != 0x7f) {
      put(c);
    }
  }
}

std::string VirtualScreen::row(int r) const {
  std::string out;
  for (char32_t c : cells_[static_cast<size_t>(r)])
    if (c != 0) out += encode_utf8(c);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string VirtualScreen::text() const {
  std::vector<std::string> rows;
  for (int r = 0; r < rows_; ++r) rows.push_back(row(r));
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  std::string out;
  for (const auto& r : rows) out += r + "\n";
  return out;
}

}  // namespace rt
