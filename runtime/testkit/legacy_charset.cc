#include "runtime/testkit/legacy_charset.h"

#include <optional>

#include "runtime/utf8.h"

namespace rt {

namespace {

struct Block {
  char32_t first, last;
};
constexpr Block kBlocks[] = {{0x3000, 0x30FF}, {0x4E00, 0x9FFF}, {0xFF00, 0xFFEF}};

// The character's number in the set, counted through the blocks.
std::optional<int> number_of(char32_t c) {
  int before = 0;
  for (const Block& b : kBlocks) {
    if (c >= b.first && c <= b.last) return before + static_cast<int>(c - b.first);
    before += static_cast<int>(b.last - b.first + 1);
  }
  return std::nullopt;
}

std::optional<char32_t> character_of(int number) {
  for (const Block& b : kBlocks) {
    const int size = static_cast<int>(b.last - b.first + 1);
    if (number < size) return b.first + static_cast<char32_t>(number);
    number -= size;
  }
  return std::nullopt;
}

}  // namespace

bool LegacyCharset::encode(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
    return true;
  }
  const std::optional<int> n = number_of(c);
  if (!n) return false;
  out += static_cast<char>(0x80 | (*n >> 14));
  out += static_cast<char>(0x80 | ((*n >> 7) & 0x7F));
  out += static_cast<char>(0x80 | (*n & 0x7F));
  return true;
}

std::string LegacyCharset::decode(std::string_view bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size();) {
    const auto byte = [&](size_t at) { return static_cast<unsigned char>(bytes[at]); };
    if (byte(i) < 0x80) {
      out += bytes[i++];
      continue;
    }
    if (byte(i) <= 0x81 && i + 2 < bytes.size() && byte(i + 1) >= 0x80 && byte(i + 2) >= 0x80) {
      const int n = ((byte(i) & 0x7F) << 14) | ((byte(i + 1) & 0x7F) << 7) | (byte(i + 2) & 0x7F);
      if (const std::optional<char32_t> c = character_of(n)) {
        out += encode_utf8(*c);
        i += 3;
        continue;
      }
    }
    out += encode_utf8(0xFFFD);
    ++i;
  }
  return out;
}

}  // namespace rt
