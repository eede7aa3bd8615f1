#pragma once
// What the programs' stages use of the outside world: the console window,
// keyboard prompts, file dialogs and sequential files on channel 1.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "runtime/cancel.h"
#include "runtime/channel.h"
#include "runtime/charset.h"
#include "runtime/display.h"
#include "runtime/fault.h"
#include "runtime/locale_disk.h"
#include "runtime/ports.h"
#include "runtime/records.h"
#include "runtime/screen.h"

namespace rt {

// Thrown to end the run early with an exit status (a cancelled dialog, say).
struct EndRun {
  int status;
};

// A progress template with each run of '#' replaced by the next number,
// rounded to a whole number and right-aligned in as many columns as there
// are '#' (wider when it does not fit).
std::string format_progress(std::string_view tmpl, std::span<const float> values);
inline std::string format_progress(std::string_view tmpl, std::initializer_list<float> values) {
  return format_progress(tmpl, std::span<const float>(values.begin(), values.size()));
}

class Runtime {
 public:
  // The run reaches the machine only through `ports`, which outlive it.
  Runtime(std::string module, const Ports& ports);

  // Console window.
  void console_window(int cols, int rows);
  void window_size(int width, int height);
  void clear();
  void print_line(std::string_view text);
  void value_line(float value);
  void progress_line(int row, std::string_view tmpl, std::initializer_list<float> values);
  // Shows the text at the print position and reads one answer. A number
  // prompt asks again until the answer is a number; input that has ended is a
  // fault, so no loop can spin on it.
  float prompt_number(std::string_view text);
  std::string prompt_text(std::string_view text);
  // The chosen file's name, or kCancel. `initial` is a pattern or a
  // default name; `filter` lists choices as "label(pattern);label(pattern)".
  // An operator at a keyboard gets the desktop's file chooser when there is
  // a desktop, else the terminal's file picker; answers from a file or pipe
  // are one line each, an empty line cancelling.
  std::string open_dialog(std::string_view title, std::string_view initial, std::string_view filter);
  std::string save_dialog(std::string_view title, std::string_view initial, std::string_view filter);
  // The answers are typed at a keyboard, not read from a file or pipe.
  bool at_keyboard() { return terminal_.input_is_terminal(); }
  // Waits for Enter when the operator sits at a keyboard; goes straight on
  // when the answers come from a file or pipe.
  void stop();
  [[noreturn]] void end(int status);
  // Brings the terminal up to date with the screen; the driver calls it
  // after each stage.
  //
  // A standard output that cannot be written is a fault, found out here,
  // before each answer is read and each file is written, and at the end:
  // nothing more happens once the operator cannot follow the run, and the
  // files written before stay whole.
  void refresh();

  // Channel 1 (see Channel): one file open at a time. A written file
  // reaches the disk whole, when it is closed.
  void open_read(const std::string& name, const ReadLimit& limit) { channel_.open_read(name, limit); }
  void open_write(const std::string& name) { channel_.open_write(name); }
  bool eof() { return channel_.eof(); }
  float read_field() { return channel_.read_field(); }
  // One line of exactly out.size() numbers (RecordReader::numbers).
  void read_numbers(std::span<float> out) { channel_.read_numbers(out); }
  std::string read_line() { return channel_.read_line(); }
  Record read_record() { return channel_.read_record(); }
  Record read_printed_record() { return channel_.read_printed_record(); }
  void write_record(std::initializer_list<Item> items) { channel_.write_record(items); }
  void print_record(std::initializer_list<float> numbers) { channel_.print_record(numbers); }
  void close();
  // A whole file that is no record file (a mesh, say), read at once without
  // channel 1, with the faults of open_read.
  std::string read_file(const std::string& name, const ReadLimit& limit) { return read_whole(disk_, name, limit); }
  // A whole file that is no record file (a picture, say), written at once
  // without channel 1; an earlier file of that name stays unless it is complete.
  void write_file(const std::string& name, std::string_view contents);
  // Several such files as one: none replaces its earlier file unless every
  // one is complete.
  void write_files(const std::vector<FileToWrite>& files);
  // When the file was last changed, in seconds since 1970-01-01 UTC; none
  // when the disk cannot say.
  std::optional<std::int64_t> modified(const std::string& name);
  // The local day (the machine's time zone) of such a time, "2026-12-27".
  std::string local_date(std::int64_t seconds);

  // Shows the error box for a fault during `step` (on the screen and on
  // standard error).
  void error_box(int step, std::string_view what);
  // Leaves the screen as it is, with the cursor below it; returns `status`.
  // Throws the fault of a standard output that failed, unless the run
  // already ends with a fault of its own.
  int finish(int status);

  // The console's contents, progress lines included.
  const Screen& screen() {
    apply_progress();
    return screen_;
  }

 private:
  std::string ask(std::string_view text);
  std::string file_dialog(bool save, std::string_view title, std::string_view initial, std::string_view filter);
  std::string line_dialog(bool save, std::string_view title, std::string_view initial, std::string_view filter);
  bool read_answer(std::string& line);
  // Of a file name that the terminal reads two ways, the reading meant.
  std::string reading_for(bool save, const std::string& first);
  // Throws the fault of a failed standard output, once.
  void check_output();
  void apply_progress();
  void flush_progress();

  std::string module_;
  Terminal& terminal_;
  LocaleDisk disk_;  // the disk given, with names in the locale's bytes
  DesktopDialogs& desktop_;
  LineEditor& editor_;
  Charset& charset_;
  const PathRules& paths_;
  Clock& clock_;
  Screen screen_;
  std::unique_ptr<Display> display_;  // drawn on a terminal, else a log
  bool desktop_failed_ = false;  // no desktop, or its chooser cannot be shown
  bool first_answer_ = true;     // no line read from the input yet
  bool output_faults_ = true;    // a failed standard output is still to be raised as the run's fault
  // The latest progress line, kept as given and put on the screen only when
  // something looks at the screen or other output follows: a sort may print
  // a progress line hundreds of thousands of times, and only the last state
  // of a row is ever seen.
  struct Progress {
    int row = -1;  // none pending
    std::string tmpl;
    std::array<float, 4> values{};
    int count = 0;
    bool on_screen = false;
  } progress_;
  // A message shows a Shift-JIS field as text where the terminal can.
  Channel channel_{disk_, [this](std::string_view bytes) { return shift_jis_shown(charset_, bytes); }};
};

}  // namespace rt
