#include "runtime/runtime.h"

#include <cmath>

#include "runtime/number_text.h"

namespace rt {

namespace {

std::string trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return std::string(s);
}

std::string cursor_to(int row, int col) {
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
}

}  // namespace

std::string format_progress(std::string_view tmpl, std::initializer_list<float> values) {
  std::string out;
  const float* next = values.begin();
  size_t i = 0;
  while (i < tmpl.size()) {
    if (tmpl[i] != '#') {
      out += tmpl[i++];
      continue;
    }
    size_t width = 0;
    while (i < tmpl.size() && tmpl[i] == '#') ++i, ++width;
    std::string digits;
    if (next != values.end()) digits = std::to_string(std::llround(static_cast<double>(*next++)));
    if (digits.size() < width) out += std::string(width - digits.size(), ' ');
    out += digits;
  }
  return out;
}

Runtime::Runtime(std::string module, Terminal& terminal, Disk& disk)
    : module_(std::move(module)), terminal_(terminal), disk_(disk), draw_(terminal.output_is_terminal()) {}

void Runtime::console_window(int cols, int rows) {
  if (!draw_) return;
  // Window title, then a request for the text size; terminals that cannot
  // resize ignore it.
  terminal_.write_out("\x1b]0;" + module_ + "\x07\x1b[8;" + std::to_string(rows) + ";" + std::to_string(cols) +
                      "t\x1b[2J");
  redraw(true);
}

void Runtime::window_size(int width, int height) {
  if (draw_) terminal_.write_out("\x1b[4;" + std::to_string(height) + ";" + std::to_string(width) + "t");
}

void Runtime::clear() {
  flush_progress();
  screen_.clear();
  if (draw_) {
    terminal_.write_out("\x1b[2J");
    redraw(true);
  }
}

void Runtime::redraw(bool all) {
  auto dirty = screen_.take_dirty();
  std::string out;
  for (int r = 0; r < Screen::kRows; ++r)
    if (all || dirty[r]) out += cursor_to(r, 0) + screen_.row_text(r) + "\x1b[K";
  if (screen_.print_row() < Screen::kRows) out += cursor_to(screen_.print_row(), screen_.print_col());
  terminal_.write_out(out);
}

void Runtime::flush_progress() {
  if (pending_row_ < 0) return;
  terminal_.write_out(pending_progress_ + "\n");
  pending_row_ = -1;
}

void Runtime::show_printed(std::string_view text, bool end_line) {
  if (draw_) {
    redraw(false);
  } else {
    terminal_.write_out(std::string(text) + (end_line ? "\n" : ""));
  }
}

void Runtime::print_line(std::string_view text) {
  flush_progress();
  screen_.print_line(text);
  show_printed(text, true);
}

void Runtime::value_line(float value) { print_line(number_text(value)); }

void Runtime::progress_line(int row, std::string_view tmpl, std::initializer_list<float> values) {
  std::string text = format_progress(tmpl, values);
  screen_.put_row(row, text);
  if (draw_) {
    redraw(false);
    return;
  }
  // The log keeps only a row's last state, written once other output follows.
  if (pending_row_ != row) flush_progress();
  pending_row_ = row;
  pending_progress_ = text;
}

bool Runtime::read_answer(std::string& line) {
  if (!terminal_.read_line(line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

std::string Runtime::ask(std::string_view text) {
  flush_progress();
  screen_.print_text(text);
  show_printed(text, false);
  std::string answer;
  if (!read_answer(answer)) throw Fault("入力が終わったため、答えを読めません");
  screen_.print_line(answer);
  if (draw_) {
    redraw(true);  // the terminal's own echo and line feed may have moved it
  } else {
    terminal_.write_out(answer + "\n");
  }
  return answer;
}

float Runtime::prompt_number(std::string_view text) {
  for (;;) {
    if (std::optional<float> value = parse_number(ask(text))) return *value;
  }
}

std::string Runtime::prompt_text(std::string_view text) { return ask(text); }

std::string Runtime::file_dialog(std::string_view kind, std::string_view title, std::string_view initial,
                                 std::string_view filter) {
  flush_progress();
  std::string head = "【" + std::string(title) + "】 " + std::string(filter);
  std::string ask_line = std::string(kind) + " [" + std::string(initial) + "]: ";
  if (draw_) {
    // Drawn over the bottom rows and taken away again: the dialog is not part
    // of the console's contents.
    terminal_.write_out(cursor_to(Screen::kRows - 2, 0) + "\x1b[7m" + head + "\x1b[K\x1b[0m" +
                        cursor_to(Screen::kRows - 1, 0) + ask_line + "\x1b[K");
  } else {
    terminal_.write_out(head + "\n" + ask_line);
  }
  std::string answer;
  if (!read_answer(answer)) throw Fault("入力が終わったため、ファイル名を読めません");
  if (draw_) {
    redraw(true);
  } else {
    terminal_.write_out(answer + "\n");
  }
  answer = trim(answer);
  return answer.empty() ? kCancel : answer;
}

std::string Runtime::open_dialog(std::string_view title, std::string_view initial, std::string_view filter) {
  return file_dialog("開くファイル", title, initial, filter);
}

std::string Runtime::save_dialog(std::string_view title, std::string_view initial, std::string_view filter) {
  return file_dialog("保存するファイル", title, initial, filter);
}

void Runtime::stop() {
  flush_progress();
  if (!terminal_.input_is_terminal()) return;
  if (draw_) terminal_.write_out("\x1b[7m Enter \x1b[0m");
  std::string ignored;
  read_answer(ignored);
  if (draw_) redraw(true);
}

void Runtime::end(int status) { throw EndRun{status}; }

void Runtime::open_read(const std::string& name) {
  if (reader_ || writer_) throw Fault("チャンネル1はすでに使われています");
  std::string contents, error;
  if (!disk_.read(name, contents, error)) throw Fault("ファイルを開けません: " + name + " (" + error + ")");
  reader_.emplace(name, std::move(contents));
}

void Runtime::open_write(const std::string& name) {
  if (reader_ || writer_) throw Fault("チャンネル1はすでに使われています");
  writer_.emplace(name);
  write_name_ = name;
}

RecordReader& Runtime::reader() {
  if (!reader_) throw Fault("チャンネル1に読むファイルが開かれていません");
  return *reader_;
}

RecordWriter& Runtime::writer() {
  if (!writer_) throw Fault("チャンネル1に書くファイルが開かれていません");
  return *writer_;
}

bool Runtime::eof() { return reader().at_end(); }
float Runtime::read_field() { return reader().field(); }
std::string Runtime::read_line() { return reader().line(); }
void Runtime::write_record(std::initializer_list<Item> items) { writer().write_record(items); }
void Runtime::print_record(std::initializer_list<float> numbers) { writer().print_record(numbers); }

void Runtime::close() {
  reader_.reset();
  if (!writer_) return;
  std::string error;
  std::string contents = writer_->contents();
  writer_.reset();
  if (!disk_.write(write_name_, contents, error))
    throw Fault("ファイルに書き込めません: " + write_name_ + " (" + error + ")");
}

void Runtime::write_file(const std::string& name, std::string_view contents) {
  std::string error;
  if (!disk_.write(name, contents, error)) throw Fault("ファイルに書き込めません: " + name + " (" + error + ")");
}

void Runtime::error_box(int step, std::string_view what) {
  std::string module = module_.empty() ? "(モジュール名不明)" : module_;
  std::string title = "続行不可能なエラーが発生しました " + module + " [" + std::to_string(step) + "行]";
  print_line(title);
  print_line(what);
  terminal_.write_err(title + "\n" + std::string(what) + "\n");
  // Standard error on the same terminal writes at the cursor, over the
  // drawn screen: draw it again.
  if (draw_) redraw(true);
}

int Runtime::finish(int status) {
  flush_progress();
  if (draw_) {
    int below = screen_.print_row();
    for (int r = 0; r < Screen::kRows; ++r)
      if (!screen_.row_text(r).empty() && r + 1 > below) below = r + 1;
    terminal_.write_out(below < Screen::kRows ? cursor_to(below, 0) : cursor_to(Screen::kRows - 1, 0) + "\n");
  }
  return status;
}

}  // namespace rt
