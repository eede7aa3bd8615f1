#include "runtime/posix/charset.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/charset.h"
#include "runtime/utf8.h"

namespace rt {
namespace {

// The legacy Japanese sets of the locales, through iconv: the text both
// ways, and the runtime's stand-ins for what they lack.
TEST(IconvCharset, LegacyJapaneseSetsGetTheTextAndStandInsOfTheSameWidth) {
  for (const char* set : {"EUC-JP", "SHIFT_JIS"}) {
    SCOPED_TRACE(set);
    IconvCharset charset(set);
    ASSERT_FALSE(charset.utf8());
    const std::string text = "グループ分け中 :       7";
    std::string bytes = to_terminal(charset, text);
    EXPECT_NE(bytes, text);
    EXPECT_EQ(from_terminal(charset, bytes), text);

    // Hangul (wide) and Thai (narrow) have no code in these sets.
    std::string shown = from_terminal(charset, to_terminal(charset, "a한bกc"));
    EXPECT_EQ(shown, "a？b?c");
    EXPECT_EQ(text_columns(shown), text_columns("a한bกc"));
  }
  IconvCharset euc("EUC-JP");
  EXPECT_EQ(to_terminal(euc, "？"), "\xA1\xA9");
  EXPECT_EQ(from_terminal(euc, "ok\xFF"), "ok\xEF\xBF\xBD");  // a stray byte reads as U+FFFD
  IconvCharset utf8("UTF-8");
  EXPECT_TRUE(utf8.utf8());
  EXPECT_EQ(to_terminal(utf8, "한"), "한");
  Utf8Charset plain;
  EXPECT_EQ(to_terminal(plain, "한"), "한");
}

// Code page 932 is Shift-JIS and more: the NEC and IBM rows that Windows
// programs write (①, ⅰ) read as text too.
TEST(IconvCharset, AFieldInCodePage932ReadsWithTheRowsShiftJisLacks) {
  IconvCharset utf8("UTF-8");
  EXPECT_EQ(utf8.from_shift_jis("\x87\x40"), "①");
  EXPECT_EQ(utf8.from_shift_jis("\xFA\x40,X"), "ⅰ,X");
  EXPECT_EQ(utf8.from_shift_jis("\x94\xD4\x8D\x86"), "番号");
}

}  // namespace
}  // namespace rt
