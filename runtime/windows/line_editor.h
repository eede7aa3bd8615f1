#pragma once
// The line editor of the terminal file picker on the console's own key
// events (ReadConsoleInputW).

#include <windows.h>

#include <string>
#include <string_view>

#include "runtime/ports.h"

namespace rt {

// The keys of the POSIX editor: Tab through the completer, Esc cancels,
// Ctrl-U rubs out the line before the cursor, Ctrl-K after it, PgDn and
// PgUp end the line, Ctrl-D or Ctrl-Z on an empty line end the input; the
// arrows, Home, End, Backspace and Delete move and rub out. A line longer
// than the console is wide scrolls sideways.
class ConsoleEditor : public LineEditor {
 public:
  Edited edit(std::string_view prompt, std::string_view initial, const Completer& complete) override;

 private:
  // The prompt and the line on the cursor's row, the cursor where it is in
  // the line.
  void draw(std::string_view prompt, const std::u32string& text, size_t cursor);
  void send(std::string_view utf8);
};

// The line being edited and what each key does to it, apart from the
// console.
class EditedLine {
 public:
  explicit EditedLine(std::string_view initial);
  // A key pressed: false once it ends the editing, with `result` then
  // saying how. `beep` is set when Tab found nothing to complete.
  bool key(const KEY_EVENT_RECORD& key, const Completer& complete, bool& beep);
  Edited result() const;
  const std::u32string& text() const { return text_; }
  size_t cursor() const { return cursor_; }

 private:
  std::u32string text_;
  size_t cursor_ = 0;
  char16_t high_ = 0;  // the first half of a character outside the BMP
  Edited::Outcome outcome_ = Edited::ended;
};

}  // namespace rt
