#include "runtime/runtime.h"

#include <cmath>
#include <optional>

#include "runtime/calendar.h"
#include "runtime/dialogs.h"
#include "runtime/number_text.h"
#include "runtime/utf8.h"
#include "runtime/visible_text.h"

namespace rt {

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

Runtime::Runtime(std::string module, const Ports& ports)
    : module_(std::move(module)),
      terminal_(ports.terminal),
      disk_(ports.disk, ports.charset),
      desktop_(ports.desktop),
      editor_(ports.editor),
      charset_(ports.charset),
      paths_(ports.paths),
      clock_(ports.clock),
      display_(make_display(ports.terminal, ports.charset, ports.clock, screen_)) {}

void Runtime::console_window(int cols, int rows) {
  terminal_.set_title(module_);
  display_->open_window(module_, cols, rows);
}

void Runtime::window_size(int width, int height) { display_->size_window(width, height); }

void Runtime::clear() {
  flush_progress();
  screen_.clear();
  display_->repaint();
}

void Runtime::refresh() {
  apply_progress();
  display_->catch_up();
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
  display_->progress_ended(screen_.row_text(progress_.row));
  progress_.row = -1;
}

void Runtime::print_line(std::string_view text) {
  flush_progress();
  // Printed texts carry names and fields from outside: shown, not obeyed.
  const std::string shown = visible_text(text);
  screen_.print_line(shown);
  display_->printed(shown, true);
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
  if (!display_->progress_due()) return;
  apply_progress();
  display_->update();
}

bool Runtime::read_answer(std::string& line) {
  check_output();  // no answer to a question the operator could not see
  if (!terminal_.read_line(line)) {
    line.clear();  // no answer to show under its question
    return false;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // An answer file saved as UTF-8 by Notepad starts with a byte-order mark,
  // which is no part of the first answer.
  if (first_answer_ && line.starts_with(kByteOrderMark)) line.erase(0, kByteOrderMark.size());
  first_answer_ = false;
  if (!terminal_.input_is_utf16()) line = from_terminal(charset_, line);
  return true;
}

namespace {

// An answer as the operator meant it: a terminal that hands over the line
// as typed keeps the keys that edit it. Esc clears what was typed before
// it, as Ctrl-U does; the sequence that a key such as an arrow sends (Esc
// '[' ... or Esc 'O' and one byte) moves nothing there and is dropped.
std::string without_escapes(std::string_view typed) {
  std::string out;
  for (size_t i = 0; i < typed.size();) {
    if (typed[i] != '\x1b') {
      out += typed[i++];
      continue;
    }
    ++i;
    if (i < typed.size() && typed[i] == '[') {
      ++i;
      while (i < typed.size() && (typed[i] < 0x40 || typed[i] > 0x7E)) ++i;
      i += i < typed.size();  // the final byte
    } else if (i + 1 < typed.size() && typed[i] == 'O') {
      i += 2;
    } else {
      out.clear();
    }
  }
  return out;
}

}  // namespace

std::string Runtime::ask(std::string_view text) {
  flush_progress();
  const std::string prompt = visible_text(text);
  screen_.print_text(prompt);
  display_->printed(prompt, false);
  std::string answer, shown;
  bool answered = false;
  {
    // The terminal's own echo and line feed may have moved the screen.
    Overlay echo = display_->overlay();
    // Unanswered, the prompt still ends its line: the fault's box that
    // follows starts on a line of its own.
    answered = read_answer(answer);
    answer = without_escapes(answer);
    shown = visible_text(answer);
    screen_.print_line(shown);
  }
  display_->answered(shown, answered);
  if (!answered) throw Fault("入力が終わったため、答えを読めません");
  return answer;
}

float Runtime::prompt_number(std::string_view text) {
  for (;;) {
    if (std::optional<float> value = parse_typed_number(ask(text))) return *value;
  }
}

std::string Runtime::prompt_text(std::string_view text) { return ask(text); }

std::string Runtime::file_dialog(bool save, std::string_view title, std::string_view initial, std::string_view filter) {
  flush_progress();
  refresh();
  if (terminal_.input_is_terminal()) {
    DialogRequest request{save, std::string(title), std::string(initial), parse_filter(filter)};
    if (!desktop_failed_) {
      DesktopAnswer answer = desktop_.choose(request, disk_.current_folder());
      if (answer.outcome == DesktopAnswer::chosen) return answer.name;
      if (answer.outcome == DesktopAnswer::cancelled) return kCancel;
      desktop_failed_ = true;  // the terminal's dialog from now on
    }
    if (TerminalDisplay* drawn = display_->drawn()) {
      Overlay picker = display_->overlay();  // the picker is no part of the console's contents
      return FilePicker(*drawn, disk_, editor_, charset_, paths_).run(request);
    }
  }
  return line_dialog(save, title, initial, filter);
}

std::string Runtime::line_dialog(bool save, std::string_view title, std::string_view initial,
                                 std::string_view filter) {
  std::string head = visible_text("【" + std::string(title) + "】 " + std::string(filter));
  std::string question =
      visible_text(std::string(save ? "保存するファイル" : "開くファイル") + " [" + std::string(initial) + "]: ");
  std::string answer;
  bool answered = false;
  {
    // Answered or not, the dialog is taken away (its line ended in the log)
    // before the run goes on or ends with a fault.
    Overlay dialog = display_->line_dialog(head, question);
    answered = read_answer(answer);
  }
  if (answered) answer = reading_for(save, answer);
  display_->answered(visible_text(answer), answered);
  if (!answered) throw Fault("入力が終わったため、ファイル名を読めません");
  answer = trim_answer(answer);
  return answer.empty() ? kCancel : answer;
}

std::string Runtime::reading_for(bool save, const std::string& first) {
  std::optional<std::string> other = terminal_.other_reading();
  if (!other) return first;
  const std::string a = trim_answer(first), b = trim_answer(*other);
  // A file to open is the one that is there. A file to save is looked for
  // in its folder: where only one reading names a folder that is there,
  // that one (a name in the current folder names it either way).
  const auto folder_there = [this](const std::string& name) {
    return disk_.kind(paths_.join(paths_.join(disk_.current_folder(), name), "..")) == PathKind::folder;
  };
  const bool other_meant = save ? !folder_there(a) && folder_there(b)
                                : disk_.kind(a) != PathKind::file && disk_.kind(b) == PathKind::file;
  if (!other_meant) return first;
  terminal_.took_other_reading();
  return *other;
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
  Overlay mark = display_->stop_mark();
  std::string ignored;
  display_->answered("", read_answer(ignored));
}

void Runtime::end(int status) { throw EndRun{status}; }

void Runtime::close() {
  // The channel is free again whether or not the file reaches the disk.
  if (std::optional<RecordWriter> written = channel_.close()) write_file(written->name(), written->contents());
}

void Runtime::write_file(const std::string& name, std::string_view contents) { write_files({{name, contents}}); }

void Runtime::write_files(const std::vector<FileToWrite>& files) {
  check_output();  // a run that cannot be followed writes nothing more
  std::size_t failed = 0;
  std::string error;
  if (!disk_.write_together(files, failed, error))
    throw Fault("ファイルに書き込めません: " + files[failed].name + " (" + error + ")");
}

std::optional<std::int64_t> Runtime::modified(const std::string& name) {
  std::int64_t seconds = 0;
  if (!disk_.modified(name, seconds)) return std::nullopt;
  return seconds;
}

std::string Runtime::local_date(std::int64_t seconds) { return utc_date(seconds + clock_.utc_offset(seconds)); }

void Runtime::error_box(int step, std::string_view what) {
  std::string module = module_.empty() ? "(モジュール名不明)" : module_;
  std::string title = "続行不可能なエラーが発生しました " + module + " [" + std::to_string(step) + "行]";
  output_faults_ = false;  // the run ends with this fault; a failed output is no second one
  // A fault names files and quotes fields: on standard error as on the screen.
  const std::string shown = visible_text(what);
  flush_progress();
  display_->error_box(module_, title, shown);
  desktop_.error_box(title, shown);
}

int Runtime::finish(int status) {
  flush_progress();
  refresh();
  display_->leave();
  check_output();  // the last lines may be the first that could not be written
  return status;
}

}  // namespace rt
