#include "runtime/utf16.h"

#include <algorithm>

#include "runtime/utf8.h"

namespace rt {

namespace {

char16_t unit(std::string_view bytes, std::size_t i, ByteOrder order) {
  const auto b0 = static_cast<unsigned char>(bytes[i]), b1 = static_cast<unsigned char>(bytes[i + 1]);
  return static_cast<char16_t>(order == ByteOrder::little ? b0 | b1 << 8 : b0 << 8 | b1);
}

}  // namespace

std::optional<ByteOrder> utf16_mark(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE")) return ByteOrder::little;
  if (bytes.starts_with("\xFE\xFF")) return ByteOrder::big;
  return std::nullopt;
}

std::string utf8_from_utf16(std::string_view bytes, ByteOrder order) {
  std::string out;
  std::size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    const char16_t u = unit(bytes, i, order);
    if (u >= 0xD800 && u < 0xDC00 && i + 3 < bytes.size()) {
      const char16_t low = unit(bytes, i + 2, order);
      if (low >= 0xDC00 && low < 0xE000) {
        out += encode_utf8(0x10000 + ((char32_t(u) - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    out += encode_utf8(u >= 0xD800 && u < 0xE000 ? U'\uFFFD' : char32_t(u));
  }
  if (i < bytes.size()) out += encode_utf8(U'\uFFFD');
  return out;
}

bool looks_like_utf16(std::string_view bytes) {
  // Looked at over its start, in whole code units.
  const std::size_t n = std::min<std::size_t>(bytes.size(), 512) & ~std::size_t(1);
  if (n < 2) return false;
  for (int zero_side : {0, 1}) {
    std::size_t ascii = 0;
    bool other = false;
    for (std::size_t i = 0; i < n && !other; i += 2) {
      const char z = bytes[i + zero_side], c = bytes[i + 1 - zero_side];
      if (c == '\0') other = true;  // zeros on both sides: no text
      ascii += z == '\0' && static_cast<unsigned char>(c) < 0x80;
    }
    if (!other && ascii * 4 >= n / 2 * 3) return true;
  }
  return false;
}

bool Utf16Lines::next(std::string& line, bool ended) {
  std::size_t end = 0;
  while (end + 1 < pending_.size() && unit(pending_, end, order_) != u'\n') end += 2;
  if (end + 1 >= pending_.size() && !(ended && !pending_.empty())) return false;
  std::size_t text = std::min(end, pending_.size());
  if (text >= 2 && end + 1 < pending_.size() && unit(pending_, text - 2, order_) == u'\r') text -= 2;
  line = utf8_from_utf16(std::string_view(pending_).substr(0, text), order_);
  pending_.erase(0, std::min(end + 2, pending_.size()));
  return true;
}

}  // namespace rt
