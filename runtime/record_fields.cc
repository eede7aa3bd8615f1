// What the reader and the writer of records.h share: a line taken apart into
// fields, whether they are all numbers, and a field shown in a message.

#include <algorithm>
#include <cstdio>

#include "runtime/number_text.h"
#include "runtime/records.h"
#include "runtime/text.h"
#include "runtime/utf8.h"
#include "runtime/visible_text.h"

namespace rt {

std::vector<std::string_view> split_fields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (size_t start = 0;;) {
    const size_t comma = line.find(',', start);
    fields.push_back(trim(line.substr(start, comma == std::string_view::npos ? comma : comma - start)));
    if (comma == std::string_view::npos) return fields;
    start = comma + 1;
  }
}

bool numeric_line(std::string_view line) {
  const std::vector<std::string_view> fields = split_fields(line);
  return std::all_of(fields.begin(), fields.end(), [](std::string_view f) { return parse_number(f).has_value(); });
}

bool odd_space(char32_t c) { return c == 0xA0 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F; }

std::string quoted_for_message(std::string_view text) {
  constexpr size_t kMax = 40;
  std::string out = "\"";
  size_t i = 0;
  while (i < text.size() && i < kMax) {
    // A quote or backslash of the field's own is escaped too, so that the
    // quotes show where the field ends and every escape is one.
    const Utf8Char c = utf8_char(text, i);
    if (text[i] == '"' || text[i] == '\\') {
      out += '\\';
      out += text[i++];
    } else if (c.valid && odd_space(c.code)) {
      // Shown as itself it would pass for the blank it is not.
      char code[16];
      std::snprintf(code, sizeof code, "\\u%04X", static_cast<unsigned>(c.code));
      out += code;
      i += c.bytes;
    } else {
      i += append_visible(out, text, i);
    }
  }
  if (i < text.size()) out += "…";
  return out + "\"";
}

}  // namespace rt
