#include "runtime/visible_text.h"

#include <cstdio>

#include "runtime/utf8.h"

namespace rt {

namespace {

// Characters beyond ASCII that a terminal or a text view acts on or shows as
// nothing: C1 controls, the Arabic letter mark, the zero-width characters and
// directional marks, the line and paragraph separators, the bidirectional
// embeddings, overrides and isolates, the invisible operators, the
// byte-order mark and the interlinear annotation marks.
bool acts_or_hides(char32_t c) {
  return (c >= 0x80 && c <= 0x9F) || c == 0x061C || c == 0x180E || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF ||
         (c >= 0xFFF9 && c <= 0xFFFB);
}

}  // namespace

size_t append_visible(std::string& out, std::string_view text, size_t i) {
  char buf[16];
  const Utf8Char c = utf8_char(text, i);
  if (!c.valid || c.code < 0x20 || c.code == 0x7F) {
    for (size_t k = i; k < i + c.bytes; ++k) {
      std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned char>(text[k]));
      out += buf;
    }
    return c.bytes;
  }
  if (acts_or_hides(c.code)) {
    std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c.code));
    out += buf;
  } else {
    out.append(text, i, c.bytes);
  }
  return c.bytes;
}

std::string visible_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) i += append_visible(out, text, i);
  return out;
}

}  // namespace rt
