#pragma once
// Text from outside the program (file and folder names, typed answers,
// fields of a file) as it may be shown on the screen, in the log and on
// standard error: nothing in it can act on a terminal or hide what it says.

#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

// The text with every character that would act rather than show written as
// an escape: C0 controls and DEL as \x1B, C1 controls, the bidirectional
// overrides and isolates, the byte-order mark and the other invisible
// format characters as \u202E. A byte that is no UTF-8 is shown as \xFF.
std::string visible_text(std::string_view text);

// Appends the character of `text` that starts at byte `i` in that form;
// returns the number of bytes it took.
size_t append_visible(std::string& out, std::string_view text, size_t i);

}  // namespace rt
