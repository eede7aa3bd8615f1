#include "runtime/text.h"

namespace rt {

std::string_view trim(std::string_view text, std::string_view set) {
  const size_t start = text.find_first_not_of(set);
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(set) + 1 - start);
}

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  return true;
}

}  // namespace rt
