#pragma once
// Small tools for the ASCII part of a text: blanks at its ends and the case
// of its letters. Bytes of other characters pass as they are.

#include <string_view>

namespace rt {

// The blanks around a field, an item or an answer.
inline constexpr std::string_view kBlanks = " \t";
// Blank space: blanks and line ends.
inline constexpr std::string_view kBlankSpace = " \t\r\n";

// The text without the characters of `set` at its start and its end.
std::string_view trim(std::string_view text, std::string_view set = kBlanks);

char ascii_lower(char c);
char ascii_upper(char c);
// The same text but for the case of ASCII letters.
bool equal_ignoring_case(std::string_view a, std::string_view b);

}  // namespace rt
