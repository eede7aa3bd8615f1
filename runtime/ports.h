#pragma once
// The ports through which the runtime reaches the machine: the terminal it
// talks through, the files it reads and writes, a clock, the desktop's file
// chooser, a line editor, the terminal's character set and the rules of the
// disk's paths. Each platform gives its own implementations (runtime/posix/);
// tests give in-memory ones (runtime/testkit/testing.h).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/file_filter.h"

namespace rt {

// What a path names on the disk.
enum class PathKind { none, file, folder };

struct FolderEntry {
  std::string name;  // without a folder
  bool folder = false;
};

// One of several files written together.
struct FileToWrite {
  std::string name;
  std::string_view contents;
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
  // Writes the files as `write` does, as one: where the disk can, no earlier
  // file is replaced until every new one is complete, so a failure leaves
  // them all as they were. False with the index of the file that failed and
  // the reason. By default, one after the other.
  virtual bool write_together(const std::vector<FileToWrite>& files, std::size_t& failed, std::string& error) {
    for (failed = 0; failed < files.size(); ++failed)
      if (!write(files[failed].name, files[failed].contents, error)) return false;
    return true;
  }
  // When the file was last changed, in whole seconds since 1970-01-01 UTC;
  // false when the disk cannot say (no such file, or a disk that keeps no
  // times).
  virtual bool modified(const std::string& /*name*/, std::int64_t& /*seconds*/) { return false; }

  // For the file picker. A disk that cannot list has one empty folder.
  // The folder that relative names start from, as an absolute path; empty
  // when it has been removed, so that relative names start nowhere.
  virtual std::string current_folder() { return "/"; }
  virtual PathKind kind(const std::string& /*path*/) { return PathKind::none; }
  // The entries of a folder, in no particular order, without "." and "..".
  virtual bool list(const std::string& /*folder*/, std::vector<FolderEntry>& entries, std::string& /*error*/) {
    entries.clear();
    return true;
  }
};

// How the disk's paths are written: what makes one absolute, how a name is
// taken from a folder, which names are hidden and when two are the same.
class PathRules {
 public:
  virtual ~PathRules() = default;
  // A path that needs no folder to start from.
  virtual bool absolute(std::string_view path) const = 0;
  // The folder with none above it.
  virtual bool root(std::string_view folder) const = 0;
  // `name` taken from `folder` (unless it is absolute) and tidied by its text
  // alone ("a/../b" is "b"), as a shell's cd does: a folder reached through a
  // link goes back up the way it came. No separator ends it, but the root's.
  virtual std::string join(std::string_view folder, std::string_view name) const = 0;
  // The characters that end a folder's name inside a path.
  virtual std::string_view separators() const = 0;
  // The one written after a folder's name.
  virtual char separator() const = 0;
  // A name that file choosers leave out of their lists.
  virtual bool hidden(std::string_view name) const = 0;
  // Two names or paths that are written alike, as the disk compares them.
  virtual bool same(std::string_view a, std::string_view b) const = 0;
  // A name or path that begins with `start`, compared so too.
  virtual bool starts_with(std::string_view name, std::string_view start) const = 0;
  // The order of names in a folder's list.
  virtual bool before(std::string_view a, std::string_view b) const = 0;
};

// Milliseconds on a clock that never goes back.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int64_t now_ms() = 0;
  // How far the machine's local time was ahead of UTC, in seconds, at that
  // time in seconds since 1970-01-01 UTC: its time zone, and summer time
  // where it was kept then. None on a clock that knows no time zone.
  virtual std::int64_t utc_offset(std::int64_t /*seconds*/) { return 0; }
};

// One line typed with editing keys, in the terminal's own encoding.
struct Edited {
  enum Outcome { line, cancel, ended, page_down, page_up, resized };
  // cancel: Esc; ended: input is gone for good; page_down, page_up: PgDn or
  // PgUp was pressed, with `text` the line as typed so far; resized: the
  // terminal changed its size, with `text` as typed so far, for the caller
  // to draw its screen again and go on.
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
  // A file's text in Shift-JIS (code page 932), as older Japanese programs
  // write it, as UTF-8; none when the bytes are no such text or the
  // platform has no table of it.
  virtual std::optional<std::string> from_shift_jis(std::string_view /*bytes*/) { return std::nullopt; }
};

// What an open or save dialog asks for.
struct DialogRequest {
  bool save = false;
  std::string title;
  std::string initial;  // a pattern, or the name a save dialog offers
  std::vector<FilterChoice> filters;
};

struct DesktopAnswer {
  enum Outcome { chosen, cancelled, failed };
  Outcome outcome = failed;
  std::string name;  // the chosen file, a full path
};

// The desktop's own file chooser.
class DesktopDialogs {
 public:
  virtual ~DesktopDialogs() = default;
  // Starts in `folder`. `failed` when there is no desktop or its chooser
  // could not be shown, so the caller can fall back to the terminal.
  virtual DesktopAnswer choose(const DialogRequest& request, const std::string& folder) = 0;
  // A fault's box of the desktop's own, after the console's box, where the
  // platform has one (a message box on Windows); none by default.
  virtual void error_box(std::string_view /*title*/, std::string_view /*what*/) {}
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
  // The input began with a UTF-16 byte-order mark: its lines come as UTF-8,
  // whatever the terminal's own encoding.
  virtual bool input_is_utf16() { return false; }
  // The last line read reads as text two ways: bytes of a file or pipe that
  // are valid UTF-8 and valid in a code page of two-byte characters (932 on
  // Windows). `read_line` gave the reading of the input's own encoding where
  // its earlier lines have shown it, else the code page's; this is the
  // other, for the run to choose by what the answer is for. None for every
  // other line.
  virtual std::optional<std::string> other_reading() { return std::nullopt; }
  // The run took the other reading of the last line: the input is in that
  // reading's encoding, and later lines valid both ways are read so first.
  virtual void took_other_reading() {}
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
  // The console window's title, for a terminal that takes it by a call of
  // its own rather than from the display's escape sequence.
  virtual void set_title(std::string_view /*title*/) {}
};

// Every port a run uses, as a platform or a test gives them.
struct Ports {
  Terminal& terminal;
  Disk& disk;
  Clock& clock;
  DesktopDialogs& desktop;
  LineEditor& editor;
  Charset& charset;
  const PathRules& paths;
};

}  // namespace rt
