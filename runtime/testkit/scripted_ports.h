#pragma once
// The test kit's in-memory ports but the disk: a terminal that answers from
// a script and keeps what was written, with its clock, its programs (zenity
// among them), its line editor and its character set.

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/charset.h"
#include "runtime/ports.h"
#include "runtime/rules/desktop.h"
#include "runtime/rules/paths.h"

namespace rt {

// A clock that moves only when told, or by `step_ms` each time it is read.
class FakeClock : public Clock {
 public:
  std::int64_t now_ms() override {
    std::int64_t t = ms;
    ms += step_ms;
    return t;
  }
  std::int64_t utc_offset(std::int64_t /*seconds*/) override { return offset; }
  std::int64_t ms = 0;
  std::int64_t step_ms = 0;
  std::int64_t offset = 0;  // the time zone's, in seconds ahead of UTC
};

// Programs that answer from a script and note how they were started.
class ScriptedProcesses : public Processes {
 public:
  std::string environment(const std::string& name) override;
  // Takes the next scripted result, its output cut to the limit; false
  // (not started) when there is none.
  bool run(const std::vector<std::string>& argv, std::size_t limit, ProcessResult& result) override;

  std::map<std::string, std::string> env;
  std::deque<ProcessResult> results;
  std::vector<std::vector<std::string>> started;
};

// A line editor driven by key strings, one per line asked for: characters
// are typed, '\t' completes, '\x7f' rubs out a character, '\x15' the whole
// line, '\x1b' cancels; the end of the string is Enter. kPageDown and
// kPageUp end the line as those keys do, and the keys after them are the
// next line's. No more strings: input has ended. Like a real one it echoes
// the prompt and the line.
constexpr std::string_view kPageDown = "\x1b[6~";  // what a terminal sends for PgDn
constexpr std::string_view kPageUp = "\x1b[5~";

class ScriptedEditor : public LineEditor {
 public:
  Edited edit(std::string_view prompt, std::string_view initial, const Completer& complete) override;

  std::deque<std::string> keys;
  std::vector<std::string> prompts;   // every prompt shown
  std::vector<std::string> initials;  // and the text it started with
  std::vector<size_t> asked_at;       // how much the terminal had been sent by then
  int beeps = 0;
  std::string* echo = nullptr;  // the terminal's output
};

// The terminal's character set: UTF-8 until a test points it at another
// (nullptr: UTF-8 again), before the run or during it.
class SwitchableCharset : public Charset {
 public:
  SwitchableCharset& operator=(Charset* other) {
    other_ = other;
    return *this;
  }
  bool utf8() override { return set().utf8(); }
  bool encode(char32_t c, std::string& out) override { return set().encode(c, out); }
  std::string decode(std::string_view bytes) override { return set().decode(bytes); }

 private:
  Charset& set() { return other_ ? *other_ : utf8_; }
  Charset* other_ = nullptr;
  Utf8Charset utf8_;
};

class ScriptedTerminal : public Terminal {
 public:
  explicit ScriptedTerminal(std::deque<std::string> answers = {}, bool screen = false)
      : answers(std::move(answers)), screen(screen) {}
  ScriptedTerminal(const ScriptedTerminal&) = delete;
  ScriptedTerminal& operator=(const ScriptedTerminal&) = delete;
  bool input_is_terminal() override { return keyboard; }
  bool output_is_terminal() override { return screen; }
  // An echoing terminal shows each line read on its output, as a real one does.
  bool read_line(std::string& line) override;
  bool echoes_input() override { return echoes; }
  std::optional<std::string> other_reading() override { return other_; }
  void took_other_reading() override { taken.push_back(*other_); }
  void write_out(std::string_view bytes) override;
  void write_err(std::string_view bytes) override { err += bytes; }
  bool output_failed(std::string& reason) override;
  bool size(int& c, int& r) override;
  // The ports of a run on this terminal and `disk`: the terminal's own
  // clock, desktop (zenity on the scripted programs), line editor and
  // character set, and POSIX paths.
  Ports ports(Disk& disk) {
    editor.echo = &out;
    return {*this, disk, clock, desktop, editor, charset, posix_paths()};
  }

  std::deque<std::string> answers;
  // The answers that read two ways, as from a pipe in code page 932: each
  // with its other reading; and the other readings the run took.
  std::map<std::string, std::string> readings;
  std::vector<std::string> taken;
  bool keyboard = false;  // answers typed at a keyboard
  bool echoes = false;    // on the terminal that the output goes to, which echoes them
  bool screen = false;    // output drawn with escape sequences
  int cols = 0, rows = 0;  // the terminal's size; 0 for unknown
  std::string out, err;
  int writes = 0;  // calls of write_out
  std::vector<size_t> writes_at;  // how much had been sent before each write of some bytes
  std::vector<size_t> asked_at;   // and when each answer was read
  // Standard output takes this many bytes, then fails as a full device does.
  size_t out_room = std::string::npos;
  bool out_full = false;  // a write went past the room
  FakeClock clock;
  ScriptedProcesses processes;
  ScriptedEditor editor;
  SwitchableCharset charset;
  ZenityDialogs desktop{processes, charset};

 private:
  std::optional<std::string> other_;  // of the last line read
};

}  // namespace rt
