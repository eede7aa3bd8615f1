#include "runtime/runtime.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/dialogs.h"
#include "runtime/number_text.h"
#include "runtime/utf8.h"
#include "runtime/visible_text.h"

namespace rt {

namespace {

// The text in lines of at most `cols` columns.
std::vector<std::string> wrap_columns(std::string_view utf8, int cols) {
  std::vector<std::string> lines(1);
  int used = 0;
  for (char32_t c : decode_utf8(utf8)) {
    int width = char_columns(c);
    if (used + width > cols) {
      lines.emplace_back();
      used = 0;
    }
    lines.back() += encode_utf8(c);
    used += width;
  }
  return lines;
}

std::string repeat(std::string_view piece, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += piece;
  return out;
}

}  // namespace

std::string format_progress(std::string_view tmpl, std::span<const float> values) {
  std::string out;
  auto next = values.begin();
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
    : module_(std::move(module)),
      terminal_(terminal),
      disk_(disk, terminal),
      display_(terminal),
      draw_(terminal.output_is_terminal()) {}

std::int64_t Runtime::now() {
  Clock* clock = ports().clock;
  return clock ? clock->now_ms() : 0;
}

void Runtime::out(std::string_view utf8) { terminal_.write_out(to_terminal(ports().charset, utf8)); }

void Runtime::err(std::string_view utf8) { terminal_.write_err(to_terminal(ports().charset, utf8)); }

void Runtime::console_window(int cols, int rows) {
  if (!draw_) return;
  // Window title, then a request for the text size; terminals that cannot
  // resize ignore it.
  out("\x1b]0;" + module_ + "\x07\x1b[8;" + std::to_string(rows) + ";" + std::to_string(cols) + "t\x1b[2J");
  redraw(true);
}

void Runtime::window_size(int width, int height) {
  if (draw_) out("\x1b[4;" + std::to_string(height) + ";" + std::to_string(width) + "t");
}

void Runtime::clear() {
  flush_progress();
  screen_.clear();
  if (draw_) redraw(true);
}

void Runtime::redraw(bool all) {
  display_.draw(screen_, all);
  last_draw_ = now();
  draw_pending_ = false;
}

void Runtime::refresh() {
  apply_progress();
  if (draw_ && draw_pending_) redraw(false);
  check_output();
}

void Runtime::check_output() {
  std::string why;
  if (!output_faults_ || !terminal_.output_failed(why)) return;
  output_faults_ = false;
  throw Fault("標準出力に書き込めません (" + why + ")");
}

void Runtime::apply_progress() {
  if (progress_.row < 0 || progress_.on_screen) return;
  screen_.put_row(progress_.row,
                  format_progress(progress_.tmpl, std::span<const float>(progress_.values.data(), progress_.count)));
  progress_.on_screen = true;
}

void Runtime::flush_progress() {
  if (progress_.row < 0) return;
  apply_progress();
  // The log keeps only a row's last state, written once other output follows.
  if (!draw_) out(screen_.row_text(progress_.row) + "\n");
  progress_.row = -1;
}

void Runtime::show_printed(std::string_view text, bool end_line) {
  if (draw_) {
    redraw(false);
  } else {
    out(std::string(text) + (end_line ? "\n" : ""));
  }
}

void Runtime::print_line(std::string_view text) {
  flush_progress();
  // Printed texts carry names and fields from outside: shown, not obeyed.
  const std::string shown = visible_text(text);
  screen_.print_line(shown);
  show_printed(shown, true);
}

void Runtime::value_line(float value) { print_line(number_text(value)); }

void Runtime::progress_line(int row, std::string_view tmpl, std::initializer_list<float> values) {
  if (progress_.row != row) flush_progress();
  progress_.row = row;
  progress_.tmpl.assign(tmpl);
  progress_.count = 0;
  for (float v : values)
    if (progress_.count < static_cast<int>(progress_.values.size())) progress_.values[progress_.count++] = v;
  progress_.on_screen = false;
  if (!draw_) return;
  // The terminal sees the latest state every few tens of milliseconds, and
  // at once before anything else is shown or asked.
  if (now() - last_draw_ >= kRedrawMs) {
    apply_progress();
    redraw(false);
  } else {
    draw_pending_ = true;
  }
}

bool Runtime::read_answer(std::string& line) {
  check_output();  // no answer to a question the operator could not see
  if (!terminal_.read_line(line)) {
    line.clear();  // no answer to show under its question
    return false;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  line = from_terminal(ports().charset, line);
  return true;
}

std::string Runtime::ask(std::string_view text) {
  flush_progress();
  const std::string prompt = visible_text(text);
  screen_.print_text(prompt);
  show_printed(prompt, false);
  std::string answer;
  // Unanswered, the prompt still ends its line: the fault's box that follows
  // starts on a line of its own.
  bool answered = read_answer(answer);
  const std::string shown = visible_text(answer);
  screen_.print_line(shown);
  if (draw_) {
    redraw(true);  // the terminal's own echo and line feed may have moved it
  } else if (!answered || !terminal_.echoes_input()) {
    out(shown + "\n");  // the log's copy; a terminal has shown a typed answer already
  }
  if (!answered) throw Fault("入力が終わったため、答えを読めません");
  return answer;
}

float Runtime::prompt_number(std::string_view text) {
  for (;;) {
    if (std::optional<float> value = parse_number(ask(text))) return *value;
  }
}

std::string Runtime::prompt_text(std::string_view text) { return ask(text); }

bool Runtime::desktop_present() {
  Processes* processes = ports().processes;
  if (!processes || desktop_failed_) return false;
  return !processes->environment("DISPLAY").empty() || !processes->environment("WAYLAND_DISPLAY").empty();
}

std::string Runtime::file_dialog(bool save, std::string_view title, std::string_view initial, std::string_view filter) {
  flush_progress();
  refresh();
  if (terminal_.input_is_terminal()) {
    DialogRequest request{save, std::string(title), std::string(initial), parse_filter(filter)};
    if (desktop_present()) {
      DesktopAnswer answer = desktop_dialog(*ports().processes, ports().charset, request, disk_.current_folder());
      if (answer.outcome == DesktopAnswer::chosen) return answer.name;
      if (answer.outcome == DesktopAnswer::cancelled) return kCancel;
      desktop_failed_ = true;  // the terminal's dialog from now on
    }
    TerminalPorts helpers = ports();
    if (draw_ && helpers.editor) {
      FilePicker picker(display_, disk_, *helpers.editor, helpers.charset);
      std::string name;
      try {
        name = picker.run(request);
      } catch (...) {
        redraw(true);
        throw;
      }
      redraw(true);  // the picker is no part of the console's contents
      return name;
    }
  }
  return line_dialog(save, title, initial, filter);
}

std::string Runtime::line_dialog(bool save, std::string_view title, std::string_view initial,
                                 std::string_view filter) {
  std::string head = visible_text("【" + std::string(title) + "】 " + std::string(filter));
  std::string ask_line =
      visible_text(std::string(save ? "保存するファイル" : "開くファイル") + " [" + std::string(initial) + "]: ");
  if (draw_) {
    // Drawn over the bottom rows and taken away again: the dialog is not part
    // of the console's contents.
    display_.measure();
    int last = std::min(Screen::kRows, display_.rows()) - 1;
    int cols = display_.cols();
    display_.send(cursor_to(std::max(0, last - 1), 0) + "\x1b[7m" + clip_columns(head, cols) + "\x1b[K\x1b[0m" +
                  cursor_to(last, 0) + clip_columns(ask_line, cols) + "\x1b[K");
  } else {
    out(head + "\n" + ask_line);
  }
  std::string answer;
  // Answered or not, the dialog is taken away (its line ended in the log)
  // before the run goes on or ends with a fault.
  bool answered = read_answer(answer);
  if (draw_) {
    redraw(true);
  } else if (!answered || !terminal_.echoes_input()) {
    out(visible_text(answer) + "\n");
  }
  if (!answered) throw Fault("入力が終わったため、ファイル名を読めません");
  answer = trim_answer(answer);
  return answer.empty() ? kCancel : answer;
}

std::string Runtime::open_dialog(std::string_view title, std::string_view initial, std::string_view filter) {
  return file_dialog(false, title, initial, filter);
}

std::string Runtime::save_dialog(std::string_view title, std::string_view initial, std::string_view filter) {
  return file_dialog(true, title, initial, filter);
}

void Runtime::stop() {
  flush_progress();
  refresh();
  if (!terminal_.input_is_terminal()) return;
  if (draw_) out("\x1b[7m Enter \x1b[0m");
  std::string ignored;
  read_answer(ignored);
  if (draw_) redraw(true);
}

void Runtime::end(int status) { throw EndRun{status}; }

void Runtime::close() {
  // The channel is free again whether or not the file reaches the disk.
  if (std::optional<RecordWriter> written = channel_.close()) write_file(written->name(), written->contents());
}

void Runtime::write_file(const std::string& name, std::string_view contents) {
  check_output();  // a run that cannot be followed writes nothing more
  std::string error;
  if (!disk_.write(name, contents, error)) throw Fault("ファイルに書き込めません: " + name + " (" + error + ")");
}

void Runtime::error_box(int step, std::string_view what) {
  std::string module = module_.empty() ? "(モジュール名不明)" : module_;
  std::string title = "続行不可能なエラーが発生しました " + module + " [" + std::to_string(step) + "行]";
  output_faults_ = false;  // the run ends with this fault; a failed output is no second one
  // A fault names files and quotes fields: on standard error as on the screen.
  const std::string shown = visible_text(what);
  flush_progress();
  if (draw_) {
    draw_error_box(title, shown);
    // Standard error is often the same terminal: written after the end,
    // below the screen, it cannot break into the box.
    pending_err_ = title + "\n" + shown + "\n";
    return;
  }
  print_line(title);
  print_line(shown);
  err(title + "\n" + shown + "\n");
}

void Runtime::draw_error_box(std::string_view title, std::string_view what) {
  constexpr int kInner = Screen::kCols - 4;
  std::vector<std::string> lines = wrap_columns(title, kInner);
  for (std::string& line : wrap_columns(what, kInner)) lines.push_back(std::move(line));
  // The frame in box-drawing characters where the terminal takes UTF-8; a
  // legacy Japanese character set would show them two columns wide.
  Charset* charset = ports().charset;
  bool utf8 = !charset || charset->utf8();
  std::string h = utf8 ? "─" : "-", v = utf8 ? "│" : "|";
  std::string tl = utf8 ? "┌" : "+", tr = utf8 ? "┐" : "+", bl = utf8 ? "└" : "+", br = utf8 ? "┘" : "+";
  std::string caption = module_.empty() ? "" : " " + module_ + " ";
  int inner = text_columns(caption) + 2;
  for (const std::string& line : lines) inner = std::max(inner, text_columns(line));
  inner = std::min(inner, kInner);
  caption = clip_columns(caption, inner);
  int width = inner + 4;
  int height = static_cast<int>(lines.size()) + 2;
  int top = std::max(0, (Screen::kRows - height) / 2);
  int left = (Screen::kCols - width) / 2;
  screen_.put_text(top, left, tl + h + caption + repeat(h, inner + 1 - text_columns(caption)) + tr);
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i] + std::string(static_cast<size_t>(inner - text_columns(lines[i])), ' ');
    screen_.put_text(top + 1 + static_cast<int>(i), left, v + " " + line + " " + v);
  }
  screen_.put_text(top + height - 1, left, bl + repeat(h, inner + 2) + br);
  redraw(false);
}

int Runtime::finish(int status) {
  flush_progress();
  if (draw_) {
    refresh();
    display_.leave(screen_);
  }
  check_output();  // the last lines may be the first that could not be written
  if (!pending_err_.empty()) {
    err(pending_err_);
    pending_err_.clear();
  }
  return status;
}

}  // namespace rt
