#pragma once
// UTF-16 text, as Notepad's "UTF-16 LE" and Windows PowerShell 5.1's `>`
// save it: taken as the UTF-8 the programs hold when it starts with its
// byte-order mark, and named when it comes without one.

#include <optional>
#include <string>
#include <string_view>

namespace rt {

enum class ByteOrder { little, big };

// The order that the byte-order mark at the start of `bytes` gives (FF FE
// or FE FF); none when there is no mark.
std::optional<ByteOrder> utf16_mark(std::string_view bytes);

// UTF-16 code units as UTF-8: a lone surrogate, and an odd byte at the end,
// as U+FFFD.
std::string utf8_from_utf16(std::string_view bytes, ByteOrder order);

// Text that looks like UTF-16 saved without its mark: ASCII characters
// with a zero byte on the same side of each, as no text file of bytes and
// few other files are.
bool looks_like_utf16(std::string_view bytes);

// Lines of UTF-16 input as they come in, in pieces that may split a line or
// a character anywhere.
class Utf16Lines {
 public:
  explicit Utf16Lines(ByteOrder order) : order_(order) {}
  void add(std::string_view bytes) { pending_ += bytes; }
  // The next whole line as UTF-8, without its LF or CR LF; once the input
  // has `ended`, the last line too, without a line end. False when there
  // is no such line yet (or none left).
  bool next(std::string& line, bool ended);

 private:
  ByteOrder order_;
  std::string pending_;
};

}  // namespace rt
