#include "runtime/visible_text.h"

#include <cstdio>

namespace rt {

namespace {

// The length of the UTF-8 character that starts at text[i], or 0 when the
// bytes there are no valid UTF-8.
size_t utf8_length(std::string_view text, size_t i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char c = byte(i);
  if (c < 0x80) return 1;
  size_t n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
  if (n == 0 || i + n > text.size()) return 0;
  // The second byte's range rules out overlong forms, surrogates and code
  // points past U+10FFFF.
  unsigned char lo = c == 0xE0 ? 0xA0 : c == 0xF0 ? 0x90 : 0x80;
  unsigned char hi = c == 0xED ? 0x9F : c == 0xF4 ? 0x8F : 0xBF;
  if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
  for (size_t k = 2; k < n; ++k)
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  return n;
}

char32_t code_point(std::string_view text, size_t i, size_t n) {
  auto byte = [&](size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(text[i + k])); };
  if (n == 1) return byte(0);
  char32_t c = byte(0) & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
  for (size_t k = 1; k < n; ++k) c = (c << 6) | (byte(k) & 0x3F);
  return c;
}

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
  const size_t n = utf8_length(text, i);
  const unsigned char first = static_cast<unsigned char>(text[i]);
  if (n == 0 || first < 0x20 || first == 0x7F) {
    std::snprintf(buf, sizeof buf, "\\x%02X", first);
    out += buf;
    return 1;
  }
  const char32_t c = code_point(text, i, n);
  if (acts_or_hides(c)) {
    std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
    out += buf;
  } else {
    out.append(text, i, n);
  }
  return n;
}

std::string visible_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) i += append_visible(out, text, i);
  return out;
}

}  // namespace rt
