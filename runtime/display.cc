#include "runtime/display.h"

#include <algorithm>
#include <vector>

#include "runtime/utf8.h"
#include "runtime/visible_text.h"

namespace rt {

namespace {

// Moves the cursor to a row and column counted from 0.
std::string cursor_to(int row, int col) {
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
}

// How many code points from `i` go on one line together: an escape that
// shows an outside byte or character (\x1B, \u202E, \") is never split.
size_t unit_length(const std::vector<char32_t>& text, size_t i) {
  if (text[i] != U'\\' || i + 1 == text.size()) return 1;
  auto hex_digits = [&](size_t from, size_t n) {
    if (from + n > text.size()) return false;
    return std::all_of(text.begin() + from, text.begin() + from + n, [](char32_t c) {
      return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'F') || (c >= U'a' && c <= U'f');
    });
  };
  if (text[i + 1] == U'x' && hex_digits(i + 2, 2)) return 4;
  if (text[i + 1] == U'u' && hex_digits(i + 2, 4)) return 6;
  return 2;
}

// The text in lines of at most `cols` columns.
std::vector<std::string> wrap_columns(std::string_view utf8, int cols) {
  const std::vector<char32_t> text = decode_utf8(utf8);
  std::vector<std::string> lines(1);
  int used = 0;
  for (size_t i = 0; i < text.size();) {
    const size_t n = unit_length(text, i);
    int width = 0;
    for (size_t k = i; k < i + n; ++k) width += char_columns(text[k]);
    if (used + width > cols && used > 0) {
      lines.emplace_back();
      used = 0;
    }
    for (size_t k = i; k < i + n; ++k) lines.back() += encode_utf8(text[k]);
    used += width;
    i += n;
  }
  return lines;
}

std::string repeat(std::string_view piece, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += piece;
  return out;
}

}  // namespace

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

Overlay::~Overlay() { display_.repaint(); }

std::unique_ptr<Display> make_display(Terminal& terminal, Charset& charset, Clock& clock, Screen& screen) {
  if (terminal.output_is_terminal()) return std::make_unique<TerminalDisplay>(terminal, charset, clock, screen);
  return std::make_unique<LogDisplay>(terminal, charset, screen);
}

void TerminalDisplay::send(std::string_view utf8) { terminal_.write_out(to_terminal(charset_, utf8)); }

void TerminalDisplay::open_window(std::string_view title, int cols, int rows) {
  // Window title, then a request for the text size; terminals that cannot
  // resize ignore it.
  send("\x1b]0;" + std::string(title) + "\x07\x1b[8;" + std::to_string(rows) + ";" + std::to_string(cols) +
       "t\x1b[2J");
  draw(true);
}

void TerminalDisplay::size_window(int width, int height) {
  send("\x1b[4;" + std::to_string(height) + ";" + std::to_string(width) + "t");
}

bool TerminalDisplay::progress_due() {
  // The terminal sees the latest state every few tens of milliseconds, and
  // at once before anything else is shown or asked.
  if (clock_.now_ms() - last_draw_ >= kRedrawMs) return true;
  pending_ = true;
  return false;
}

void TerminalDisplay::catch_up() {
  if (pending_) draw(false);
}

Overlay TerminalDisplay::line_dialog(std::string_view head, std::string_view question) {
  // Drawn over the bottom rows: the dialog is not part of the console's
  // contents.
  measure();
  int last = std::min(Screen::kRows, rows_) - 1;
  send(cursor_to(std::max(0, last - 1), 0) + "\x1b[7m" + clip_columns(head, cols_) + "\x1b[K\x1b[0m" +
       cursor_to(last, 0) + clip_columns(question, cols_) + "\x1b[K");
  return overlay();
}

Overlay TerminalDisplay::stop_mark() {
  send("\x1b[7m Enter \x1b[0m");
  return overlay();
}

void TerminalDisplay::error_box(std::string_view module, std::string_view title, std::string_view what) {
  constexpr int kInner = Screen::kCols - 4;
  std::vector<std::string> lines = wrap_columns(title, kInner);
  for (std::string& line : wrap_columns(what, kInner)) lines.push_back(std::move(line));
  // The frame in box-drawing characters where the terminal takes UTF-8; a
  // legacy Japanese character set would show them two columns wide.
  bool utf8 = charset_.utf8();
  std::string h = utf8 ? "─" : "-", v = utf8 ? "│" : "|";
  std::string tl = utf8 ? "┌" : "+", tr = utf8 ? "┐" : "+", bl = utf8 ? "└" : "+", br = utf8 ? "┘" : "+";
  std::string caption = module.empty() ? "" : " " + std::string(module) + " ";
  int inner = text_columns(caption) + 2;
  for (const std::string& line : lines) inner = std::max(inner, text_columns(line));
  inner = std::min(inner, kInner);
  caption = clip_columns(caption, inner);
  int width = inner + 4;
  int height = static_cast<int>(lines.size()) + 2;
  int top = std::max(0, (Screen::kRows - height) / 2);
  int left = (Screen::kCols - width) / 2;
  // Framed on the grid, so that it stays after the end.
  screen_.put_text(top, left, tl + h + caption + repeat(h, inner + 1 - text_columns(caption)) + tr);
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i] + std::string(static_cast<size_t>(inner - text_columns(lines[i])), ' ');
    screen_.put_text(top + 1 + static_cast<int>(i), left, v + " " + line + " " + v);
  }
  screen_.put_text(top + height - 1, left, bl + repeat(h, inner + 2) + br);
  draw(false);
  // Standard error is often the same terminal: written after the end,
  // below the screen, it cannot break into the box.
  pending_err_ = std::string(title) + "\n" + std::string(what) + "\n";
}

void TerminalDisplay::leave() {
  int below = screen_.print_row();
  for (int r = 0; r < Screen::kRows; ++r)
    if (!screen_.row_text(r).empty()) below = std::max(below, r + 1);
  int row = below - top_;
  send(row < rows_ ? cursor_to(row, 0) : cursor_to(rows_ - 1, 0) + "\n");
  if (pending_err_.empty()) return;
  terminal_.write_err(to_terminal(charset_, pending_err_));
  pending_err_.clear();
}

bool TerminalDisplay::measure() {
  int cols = Screen::kCols, rows = Screen::kRows;
  if (!terminal_.size(cols, rows)) cols = Screen::kCols, rows = Screen::kRows;
  bool changed = cols != cols_ || rows != rows_;
  cols_ = std::max(cols, 1);
  rows_ = std::max(rows, 1);
  return changed;
}

void TerminalDisplay::draw_row(int row, std::string_view text, bool reverse) {
  if (row < 0 || row >= rows_) return;
  std::string shown = clip_columns(text, cols_);
  int used = text_columns(shown);
  if (reverse) {
    if (used < cols_) shown += std::string(static_cast<size_t>(cols_ - used), ' ');
    send(cursor_to(row, 0) + "\x1b[7m" + shown + "\x1b[0m");
  } else {
    send(cursor_to(row, 0) + shown + (used < cols_ ? "\x1b[K" : ""));
  }
}

void TerminalDisplay::start_line(int row) { send(cursor_to(row, 0) + "\x1b[K"); }

TerminalDisplay::KeptCursor::KeptCursor(TerminalDisplay& display) : display_(display) { display_.send("\x1b" "7"); }

TerminalDisplay::KeptCursor::~KeptCursor() { display_.send("\x1b" "8"); }

void TerminalDisplay::draw(bool all) {
  if (measure()) all = true;
  int shown = std::min(rows_, Screen::kRows);
  int focus = std::min(screen_.print_row(), Screen::kRows - 1);
  int top = std::clamp(focus - shown + 1, 0, Screen::kRows - shown);
  if (top != top_) all = true;
  top_ = top;
  auto dirty = screen_.take_dirty();
  std::string out;
  for (int r = top_; r < top_ + shown; ++r) {
    if (!all && !dirty[r]) continue;
    std::string text = clip_columns(screen_.row_text(r), cols_);
    out += cursor_to(r - top_, 0) + text;
    // Erasing after a row that fills the last column would erase its last
    // character: a full row needs no erasing.
    if (text_columns(text) < cols_) out += "\x1b[K";
  }
  if (all && rows_ > Screen::kRows) out += cursor_to(Screen::kRows, 0) + "\x1b[J";
  int row = screen_.print_row() - top_;
  if (row < shown) {
    out += cursor_to(row, std::min(screen_.print_col(), cols_ - 1));
  } else {
    out += cursor_to(std::min(Screen::kRows, rows_ - 1), 0);
  }
  send(out);
  last_draw_ = clock_.now_ms();
  pending_ = false;
}

void LogDisplay::write(std::string_view utf8) { terminal_.write_out(to_terminal(charset_, utf8)); }

void LogDisplay::printed(std::string_view text, bool end_line) {
  write(std::string(text) + (end_line ? "\n" : ""));
}

// The log keeps only a row's last state, written once other output follows.
void LogDisplay::progress_ended(std::string_view row) { write(std::string(row) + "\n"); }

void LogDisplay::answered(std::string_view shown, bool read) {
  // A terminal has shown a typed answer already; unanswered, the question
  // still ends its line.
  if (!read || !terminal_.echoes_input()) write(std::string(shown) + "\n");
}

Overlay LogDisplay::line_dialog(std::string_view head, std::string_view question) {
  write(std::string(head) + "\n" + std::string(question));
  return overlay();
}

// A terminal without cursor control (TERM=dumb) still shows the key the
// stop waits for; the key's own echo ends the line.
Overlay LogDisplay::stop_mark() {
  write("[Enter]");
  return overlay();
}

void LogDisplay::error_box(std::string_view, std::string_view title, std::string_view what) {
  for (std::string_view line : {title, what}) {
    const std::string shown = visible_text(line);
    screen_.print_line(shown);
    write(shown + "\n");
  }
  terminal_.write_err(to_terminal(charset_, std::string(title) + "\n" + std::string(what) + "\n"));
}

}  // namespace rt
