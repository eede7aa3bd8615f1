#include "runtime/utf16.h"

#include <gtest/gtest.h>

#include <string>

namespace rt {
namespace {

using std::string_literals::operator""s;

TEST(Utf16, CodeUnitsBecomeUtf8) {
  const struct {
    const char* what;
    std::string bytes;
    ByteOrder order;
    std::string text;
  } cases[] = {
      {"ASCII", "A\0,\0"s, ByteOrder::little, "A,"},
      {"kana and kanji", "\xC6\x30\x0A\x4E"s, ByteOrder::little, "テ上"},
      {"big end first", "\x30\xC6\x4E\x0A"s, ByteOrder::big, "テ上"},
      {"a pair of surrogates", "\xD8\x3D\xDE\x00"s, ByteOrder::big, "\xF0\x9F\x98\x80"},
      {"a high surrogate alone", "\xD8\x3D\x00\x41"s, ByteOrder::big, "\uFFFDA"},
      {"a low surrogate alone", "\xDE\x00"s, ByteOrder::big, "\uFFFD"},
      {"an odd byte at the end", "A\0B"s, ByteOrder::little, "A\uFFFD"},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8_from_utf16(c.bytes, c.order), c.text) << c.what;
  EXPECT_EQ(utf16_mark("\xFF\xFE" "1\0"s), ByteOrder::little);
  EXPECT_EQ(utf16_mark("\xFE\xFF\0" "1"s), ByteOrder::big);
  EXPECT_EQ(utf16_mark("\xEF\xBB\xBF" "1"), std::nullopt);
  EXPECT_EQ(utf16_mark("\xFF"), std::nullopt);
}

TEST(Utf16, OnlyTextWithZerosOnOneSideLooksLikeUtf16) {
  EXPECT_TRUE(looks_like_utf16("1\0,\0002\0\n\0"s));
  EXPECT_TRUE(looks_like_utf16("\0" "1\0,\0" "2\0\n"s));
  for (const std::string& other : {"1,2\n"s, "1"s, "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s, "\0\0\0\0"s,
                                   "\xC6\x30\xC6\x30\xC6\x30"s})
    EXPECT_FALSE(looks_like_utf16(other)) << other;
}

TEST(Utf16, LinesComeWholeHoweverTheInputIsCut) {
  // U+4E0A (上) has 0A as its low byte: no line ends inside it.
  const std::string input = "\x0A\x4E" "a\0\r\0\n\0\n\0b\0"s;
  for (size_t piece = 1; piece <= input.size(); ++piece) {
    Utf16Lines lines(ByteOrder::little);
    std::vector<std::string> got;
    std::string line;
    for (size_t i = 0; i < input.size(); i += piece) {
      lines.add(std::string_view(input).substr(i, piece));
      while (lines.next(line, false)) got.push_back(line);
    }
    while (lines.next(line, true)) got.push_back(line);
    EXPECT_EQ(got, (std::vector<std::string>{"上a", "", "b"})) << piece;
  }
}

}  // namespace
}  // namespace rt
