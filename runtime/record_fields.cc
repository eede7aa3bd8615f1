// What the reader and the writer of records.h share: a line taken apart into
// fields, whether they are all numbers, and a field shown in a message.

#include <algorithm>

#include "runtime/number_text.h"
#include "runtime/records.h"
#include "runtime/text.h"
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

std::string quoted_for_message(std::string_view text) {
  constexpr size_t kMax = 40;
  std::string out = "\"";
  size_t i = 0;
  while (i < text.size() && i < kMax) {
    // A quote or backslash of the field's own is escaped too, so that the
    // quotes show where the field ends and every escape is one.
    if (text[i] == '"' || text[i] == '\\') {
      out += '\\';
      out += text[i++];
    } else {
      i += append_visible(out, text, i);
    }
  }
  if (i < text.size()) out += "…";
  return out + "\"";
}

}  // namespace rt
