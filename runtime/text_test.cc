#include "runtime/text.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

TEST(Text, TrimTakesTheSetFromBothEndsOnly) {
  struct Case {
    std::string_view text, set, trimmed;
  } cases[] = {
      {"", kBlanks, ""},
      {" \t ", kBlanks, ""},
      {"\t a b \t", kBlanks, "a b"},
      {" a\r", kBlanks, "a\r"},
      {" a\r\n", kBlankSpace, "a"},
      {"\r\n a", kBlanks, "\r\n a"},
      {" \t(*.csv) ", " ", "\t(*.csv)"},
      {" 全角　", kBlanks, "全角　"},  // an ideographic space is no ASCII blank
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    EXPECT_EQ(trim(c.text, c.set), c.trimmed);
  }
}

TEST(Text, CaseFoldsOnlyAsciiLetters) {
  EXPECT_EQ(ascii_lower('A'), 'a');
  EXPECT_EQ(ascii_lower('Z'), 'z');
  EXPECT_EQ(ascii_lower('a'), 'a');
  EXPECT_EQ(ascii_upper('z'), 'Z');
  for (char c : std::string_view("@[`{09.*\xC3\x84\xE3\x81\x82")) {
    EXPECT_EQ(ascii_lower(c), c);
    EXPECT_EQ(ascii_upper(c), c);
  }
  EXPECT_TRUE(equal_ignoring_case("*.CSV", "*.csv"));
  EXPECT_TRUE(equal_ignoring_case("utf-8", "UTF-8"));
  EXPECT_TRUE(equal_ignoring_case("", ""));
  EXPECT_FALSE(equal_ignoring_case("*.csv", "*.csv "));
  EXPECT_FALSE(equal_ignoring_case("@", "`"));  // the bytes before A and a
  EXPECT_FALSE(equal_ignoring_case("\xC3\x84", "\xC3\xA4"));  // Ä and ä are no ASCII letters
}

}  // namespace
}  // namespace rt
