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

}  // namespace rt
