#pragma once
// The file picker's input line as it is edited, apart from any terminal:
// keys in; the text, the cursor and the outcome out, and the row that shows
// them. The POSIX editor (runtime/posix/line_editor.*) and the Windows one
// (runtime/windows/line_editor.*) read and decode their own input into these
// keys and draw the row; what a key does is decided here alone, the same on
// every platform.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "runtime/ports.h"

namespace rt {

// One key as an editor decodes it.
struct EditKey {
  enum Kind {
    character,   // `c` typed
    stray_byte,  // `c` (0–255): a byte of input that starts or ends no character of the terminal's set
    enter,
    escape,     // a lone Esc: cancels
    tab,        // completes
    left,       // also Ctrl-B
    right,      // Ctrl-F
    home,       // Ctrl-A
    end,        // Ctrl-E
    backspace,  // the character before the cursor
    del,        // the character at the cursor
    ctrl_d,     // on an empty line the input has ended, else Delete
    ctrl_k,     // rubs out from the cursor to the end
    ctrl_u,     // rubs out from the start to the cursor
    ctrl_w,     // rubs out the word before the cursor
    page_up,
    page_down,
  };
  Kind kind = character;
  char32_t c = 0;
};

// What Tab inserts, for the text before the cursor; `beep` when nothing
// could be completed.
struct LineCompletion {
  std::u32string insert;
  bool beep = false;
};
using LineCompleter = std::function<LineCompletion(std::u32string_view before_cursor)>;

// The row an editor draws: what it shows and the column of the cursor in it.
struct EditRow {
  std::string shown;  // UTF-8, never wider than the columns less one
  int cursor_col = 0;
};

// A line is held as characters; a stray byte of input is held apart from
// them, as a character of its own in U+DC00–DCFF (a lone surrogate, which no
// decoding gives), so that it neither swallows the next character nor is
// lost, and it is shown as \xC3.
constexpr char32_t kStrayByteBase = 0xDC00;
inline bool is_stray(char32_t c) { return c >= kStrayByteBase && c <= kStrayByteBase + 0xFF; }

class LineEdit {
 public:
  // The most characters a line holds: four times the longest path Windows
  // takes (32767), so that no name is ever cut, while a paste of a megabyte
  // is. What comes beyond it is dropped, each with a beep.
  static constexpr size_t kLongestLine = 131072;

  explicit LineEdit(std::u32string_view initial);
  // A key: true while the editing goes on; once false, outcome() says how.
  // `beep` is set when Tab found nothing or the line was full. Each key costs
  // at most time in proportion to the line (Home, End, Tab, Ctrl-U over a
  // long line), most a constant.
  bool key(const EditKey& key, const LineCompleter& complete, bool& beep);
  Edited::Outcome outcome() const { return outcome_; }
  std::u32string text() const;
  size_t cursor() const { return before_.size(); }
  size_t size() const { return before_.size() + after_.size(); }
  // The prompt and the line on a row of `cols` columns: the prompt cut where
  // the row is too narrow to leave the line half of it, then the part of the
  // line around the cursor, each character as visible_text shows it. Costs
  // time in proportion to the row, not to the line.
  EditRow row(std::u32string_view prompt, int cols) const;

 private:
  void insert(char32_t c, bool& beep);
  char32_t at(size_t i) const;  // the line's i-th character

  std::u32string before_;  // the characters before the cursor, in order
  std::u32string after_;   // those from the cursor on, last first
  Edited::Outcome outcome_ = Edited::ended;
};

}  // namespace rt
