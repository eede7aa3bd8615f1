#pragma once
// The line editor of the terminal file picker on the console's own key
// events (ReadConsoleInputW). What each key does is the portable line's
// (runtime/line_edit.h); here are the key events decoded into keys, and the
// row drawn.

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "runtime/line_edit.h"
#include "runtime/ports.h"

namespace rt {

// The keys of the POSIX editor: Tab through the completer, Esc cancels,
// the Emacs keys, PgDn and PgUp end the line, Ctrl-D or Ctrl-Z on an empty
// line end the input; the arrows, Home, End, Backspace and Delete move and
// rub out. A line longer than the console is wide scrolls sideways. The row
// is drawn when no key event waits, so a paste costs one drawing.
class ConsoleEditor : public LineEditor {
 public:
  Edited edit(std::string_view prompt, std::string_view initial, const Completer& complete) override;
};

// A key event as the line's keys (none for a key that does nothing, such as
// Shift alone; as many as the event repeats a character). `high` holds the
// first half of a character outside the BMP until its second comes.
void console_keys(const KEY_EVENT_RECORD& key, char16_t& high, std::vector<EditKey>& out);

}  // namespace rt
