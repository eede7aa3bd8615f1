#include "runtime/display.h"

#include <algorithm>

#include "runtime/utf8.h"

namespace rt {

std::string clip_columns(std::string_view utf8, int cols) {
  std::string out;
  int used = 0;
  for (char32_t c : decode_utf8(utf8)) {
    int width = char_columns(c);
    if (used + width > cols) break;
    out += encode_utf8(c);
    used += width;
  }
  return out;
}

std::string to_terminal(Charset* charset, std::string_view utf8) {
  if (!charset || charset->utf8()) return std::string(utf8);
  std::string out;
  for (char32_t c : decode_utf8(utf8)) {
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    if (charset->encode(c, out)) continue;
    int width = char_columns(c);
    if (width == 2) {
      if (!charset->encode(U'？', out)) out += "??";
    } else if (width == 1) {
      out += '?';
    }
  }
  return out;
}

std::string from_terminal(Charset* charset, std::string_view bytes) {
  if (!charset || charset->utf8()) return std::string(bytes);
  return charset->decode(bytes);
}

std::string cursor_to(int row, int col) {
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
}

void Display::send(std::string_view utf8) { terminal_.write_out(to_terminal(terminal_.ports().charset, utf8)); }

bool Display::measure() {
  int cols = Screen::kCols, rows = Screen::kRows;
  if (!terminal_.size(cols, rows)) cols = Screen::kCols, rows = Screen::kRows;
  bool changed = cols != cols_ || rows != rows_;
  cols_ = std::max(cols, 1);
  rows_ = std::max(rows, 1);
  return changed;
}

void Display::draw(Screen& screen, bool all) {
  if (measure()) all = true;
  int shown = std::min(rows_, Screen::kRows);
  int focus = std::min(screen.print_row(), Screen::kRows - 1);
  int top = std::clamp(focus - shown + 1, 0, Screen::kRows - shown);
  if (top != top_) all = true;
  top_ = top;
  auto dirty = screen.take_dirty();
  std::string out;
  for (int r = top_; r < top_ + shown; ++r) {
    if (!all && !dirty[r]) continue;
    std::string text = clip_columns(screen.row_text(r), cols_);
    out += cursor_to(r - top_, 0) + text;
    // Erasing after a row that fills the last column would erase its last
    // character: a full row needs no erasing.
    if (text_columns(text) < cols_) out += "\x1b[K";
  }
  if (all && rows_ > Screen::kRows) out += cursor_to(Screen::kRows, 0) + "\x1b[J";
  int row = screen.print_row() - top_;
  if (row < shown) {
    out += cursor_to(row, std::min(screen.print_col(), cols_ - 1));
  } else {
    out += cursor_to(std::min(Screen::kRows, rows_ - 1), 0);
  }
  send(out);
}

void Display::leave(const Screen& screen) {
  int below = screen.print_row();
  for (int r = 0; r < Screen::kRows; ++r)
    if (!screen.row_text(r).empty()) below = std::max(below, r + 1);
  int row = below - top_;
  send(row < rows_ ? cursor_to(row, 0) : cursor_to(rows_ - 1, 0) + "\n");
}

}  // namespace rt
