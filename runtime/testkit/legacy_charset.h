#pragma once
// A terminal character set that is not UTF-8, for the tests of a legacy
// Japanese locale (as ja_JP.eucJP is) on every platform: the runtime's part
// in such a locale (conversion both ways, stand-ins, names in the locale's
// bytes) needs no real table, only a set that differs from UTF-8 and lacks
// some characters. The platform's own sets have tests of their own.

#include <string>
#include <string_view>

#include "runtime/ports.h"

namespace rt {

// ASCII as it is; the CJK symbols and kana (U+3000–30FF), the kanji
// (U+4E00–9FFF) and the full-width forms (U+FF00–FFEF) in three bytes of
// 0x80 and above, the first 0x80 or 0x81; nothing else (Hangul, Thai, …).
class LegacyCharset : public Charset {
 public:
  bool utf8() override { return false; }
  bool encode(char32_t c, std::string& out) override;
  // A byte that starts no character of the set reads as U+FFFD.
  std::string decode(std::string_view bytes) override;
};

}  // namespace rt
