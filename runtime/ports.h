#pragma once
// The ports through which the runtime reaches the machine: the files it reads
// and writes, the terminal it talks through, and the terminal's helpers (a
// clock, other programs, a line editor, the character set). Tests put
// in-memory versions in their place.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// What a path names on the disk.
enum class PathKind { none, file, folder };

struct FolderEntry {
  std::string name;  // without a folder
  bool folder = false;
};

// How a read of a whole file ended.
enum class ReadEnd {
  whole,       // `contents` holds the file
  too_large,   // the file holds more than the bytes asked for; it was read no further
  not_opened,  // `error` says why
  failed,      // opened, but a read failed; `error` says why
};

class Disk {
 public:
  virtual ~Disk() = default;
  // The whole file when it holds at most `limit` bytes. Only a regular
  // file is read: a pipe or a device may never end, or never start.
  virtual ReadEnd read(const std::string& name, std::size_t limit, std::string& contents, std::string& error) = 0;
  // Replaces the file with `contents` as one whole: an earlier file of that
  // name stays as it was unless the new one is complete. A name that is a
  // link writes the file it leads to; a pipe or a device such as /dev/null
  // is written in place, as it cannot be replaced.
  virtual bool write(const std::string& name, std::string_view contents, std::string& error) = 0;

  // For the file picker. A disk that cannot list has one empty folder.
  // The folder that relative names start from, as an absolute path.
  virtual std::string current_folder() { return "/"; }
  virtual PathKind kind(const std::string& /*path*/) { return PathKind::none; }
  // The entries of a folder, in no particular order, without "." and "..".
  virtual bool list(const std::string& /*folder*/, std::vector<FolderEntry>& entries, std::string& /*error*/) {
    entries.clear();
    return true;
  }
};

// Milliseconds on a clock that never goes back.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int64_t now_ms() = 0;
};

struct ProcessResult {
  int status = -1;  // exit status; 128 + the signal for a program killed by one
  std::string out;  // what it wrote on standard output
  std::string err;  // and on standard error
};

class Processes {
 public:
  virtual ~Processes() = default;
  // The value of an environment variable, empty when it is not set.
  virtual std::string environment(const std::string& name) = 0;
  // Runs a program found on the search path with exactly this argument
  // vector (no shell), standard input empty, and waits for it. False when
  // the program could not be started.
  virtual bool run(const std::vector<std::string>& argv, ProcessResult& result) = 0;
};

// One line typed with editing keys, in the terminal's own encoding.
struct Edited {
  enum Outcome { line, cancel, ended, page_down, page_up };
  // cancel: Esc; ended: input is gone for good; page_down, page_up: PgDn or
  // PgUp was pressed, with `text` the line as typed so far.
  Outcome outcome = ended;
  std::string text;  // the line, without its line end
};

// What Tab does: the text to insert at the cursor. A completer may show
// something elsewhere on the screen if it puts the cursor back where it was.
struct Completion {
  std::string insert;
  bool beep = false;  // nothing could be completed
};
using Completer = std::function<Completion(std::string_view before_cursor)>;

class LineEditor {
 public:
  virtual ~LineEditor() = default;
  // Edits one line at the cursor after `prompt`, starting with `initial`
  // already typed. Tab calls `complete`; PgDn and PgUp end the editing.
  virtual Edited edit(std::string_view prompt, std::string_view initial, const Completer& complete) = 0;
};

// The character set of the terminal's locale.
class Charset {
 public:
  virtual ~Charset() = default;
  // The terminal takes UTF-8 as it is.
  virtual bool utf8() = 0;
  // One character in the terminal's encoding; false when it has none.
  virtual bool encode(char32_t c, std::string& out) = 0;
  // The terminal's bytes as UTF-8; a byte that cannot be read becomes U+FFFD.
  virtual std::string decode(std::string_view bytes) = 0;
};

// The terminal's helpers a runtime may use; a missing one means the plain
// behaviour (no desktop dialogs, no line editor, UTF-8, a clock that stands).
struct TerminalPorts {
  Clock* clock = nullptr;
  Processes* processes = nullptr;
  LineEditor* editor = nullptr;
  Charset* charset = nullptr;
};

class Terminal {
 public:
  virtual ~Terminal() = default;
  // Standard input is a keyboard rather than a file or pipe.
  virtual bool input_is_terminal() = 0;
  // Standard output can draw a screen with escape sequences.
  virtual bool output_is_terminal() = 0;
  // One line of input without its line end; false once input has ended.
  virtual bool read_line(std::string& line) = 0;
  // Each line read shows where standard output goes as it is typed: both are
  // one terminal, and it echoes what is typed.
  virtual bool echoes_input() { return false; }
  virtual void write_out(std::string_view bytes) = 0;
  virtual void write_err(std::string_view bytes) = 0;
  // Standard output has stopped taking bytes (a full device, a pipe whose
  // reader has gone): true with the reason, and later writes go nowhere.
  virtual bool output_failed(std::string& reason) = 0;
  // The size of the terminal in columns and rows, false when unknown.
  virtual bool size(int& /*cols*/, int& /*rows*/) { return false; }
  virtual TerminalPorts ports() { return {}; }
};

// What an errno of a file call means, in Japanese, for a message.
std::string reason(int err);

// The machine's own files and standard streams.
class SystemDisk : public Disk {
 public:
  ReadEnd read(const std::string& name, std::size_t limit, std::string& contents, std::string& error) override;
  bool write(const std::string& name, std::string_view contents, std::string& error) override;
  std::string current_folder() override;
  PathKind kind(const std::string& path) override;
  bool list(const std::string& folder, std::vector<FolderEntry>& entries, std::string& error) override;
};

class SystemClock : public Clock {
 public:
  std::int64_t now_ms() override;
};

class SystemProcesses : public Processes {
 public:
  std::string environment(const std::string& name) override;
  bool run(const std::vector<std::string>& argv, ProcessResult& result) override;
};

// The locale's character set through iconv. A locale without one of its own
// (C, POSIX) is taken as UTF-8, as almost every terminal is today.
class IconvCharset : public Charset {
 public:
  // The character set of the environment's locale (this sets LC_CTYPE).
  IconvCharset();
  // A named character set such as "EUC-JP" or "SHIFT_JIS".
  explicit IconvCharset(const std::string& codeset);
  ~IconvCharset() override;
  IconvCharset(const IconvCharset&) = delete;
  IconvCharset& operator=(const IconvCharset&) = delete;

  bool utf8() override { return utf8_; }
  bool encode(char32_t c, std::string& out) override;
  std::string decode(std::string_view bytes) override;
  const std::string& codeset() const { return codeset_; }

 private:
  void open(const std::string& codeset);
  std::string codeset_;
  bool utf8_ = true;
  void* to_ = nullptr;    // iconv_t, UTF-8 to the terminal
  void* from_ = nullptr;  // iconv_t, the terminal to UTF-8
};

// libedit on standard input and output: emacs keys, Tab through the
// completer, a lone Esc cancels, PgDn and PgUp end the line.
class LibeditEditor : public LineEditor {
 public:
  LibeditEditor();
  ~LibeditEditor() override;
  LibeditEditor(const LibeditEditor&) = delete;
  LibeditEditor& operator=(const LibeditEditor&) = delete;
  Edited edit(std::string_view prompt, std::string_view initial, const Completer& complete) override;

  struct State;

 private:
  std::unique_ptr<State> state_;
};

class SystemTerminal : public Terminal {
 public:
  SystemTerminal();
  bool input_is_terminal() override;
  bool output_is_terminal() override;
  bool read_line(std::string& line) override;
  bool echoes_input() override;
  void write_out(std::string_view bytes) override;
  void write_err(std::string_view bytes) override;
  bool output_failed(std::string& reason) override;
  bool size(int& cols, int& rows) override;
  TerminalPorts ports() override;

 private:
  int out_errno_ = 0;  // why standard output failed; 0 while it takes every byte
  SystemClock clock_;
  SystemProcesses processes_;
  LibeditEditor editor_;
  IconvCharset charset_;
};

}  // namespace rt
