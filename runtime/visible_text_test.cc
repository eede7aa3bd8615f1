#include "runtime/visible_text.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

TEST(VisibleText, EverythingThatWouldActOrHideIsAnEscapeTheRestAsItStands) {
  struct Case {
    std::string_view text, shown;
  } cases[] = {
      {"点リスト a_1.csv", "点リスト a_1.csv"},
      {"C:\\data \"x\"", "C:\\data \"x\""},  // quoting is for quoted fields only
      // An OSC title, a colour, a bell, a line break, a tab, DEL and NUL.
      {"\x1b]0;owned\x07\x1b[31mred", "\\x1B]0;owned\\x07\\x1B[31mred"},
      {"a\nb\r\tc\x7f", "a\\x0Ab\\x0D\\x09c\\x7F"},
      {std::string_view("a\0b", 3), "a\\x00b"},
      // C1 controls as UTF-8: CSI, NEL, and the last of them.
      {"\xC2\x9B" "2J\xC2\x85\xC2\x9F", "\\u009B2J\\u0085\\u009F"},
      // Bidirectional overrides, embeddings, isolates and marks.
      {"txt.\xE2\x80\xAE" "fdp.exe", "txt.\\u202Efdp.exe"},
      {"\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD", "\\u202A\\u202B\\u202C\\u202D"},
      {"\xE2\x81\xA6\xE2\x81\xA7\xE2\x81\xA8\xE2\x81\xA9", "\\u2066\\u2067\\u2068\\u2069"},
      {"\xE2\x80\x8E\xE2\x80\x8F\xD8\x9C", "\\u200E\\u200F\\u061C"},
      // Zero-width and invisible characters, the line separator, the BOM.
      {"a\xE2\x80\x8B" "b\xE2\x81\xA0" "c\xE2\x80\xA8", "a\\u200Bb\\u2060c\\u2028"},
      {"\xEF\xBB\xBF" "1,2,3", "\\uFEFF1,2,3"},
      // Bytes that are no UTF-8 (an EUC-JP name, a cut character, an
      // overlong slash, a surrogate).
      {"\xC6\xFC\xCB\xDC.csv", "\\xC6\\xFC\\xCB\\xDC.csv"},
      {"ab\xE3\x81", "ab\\xE3\\x81"},
      {"\xC0\xAF", "\\xC0\\xAF"},
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},
      // Characters near the escaped ranges stay: no-break space, en dash,
      // the euro sign, a wide and a four-byte character.
      {"\xC2\xA0\xE2\x80\x93\xE2\x82\xAC全\xF0\x9F\x9A\xA2", "\xC2\xA0\xE2\x80\x93\xE2\x82\xAC全\xF0\x9F\x9A\xA2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(visible_text(c.text), c.shown);
    EXPECT_EQ(visible_text(c.shown), c.shown);  // shown once, shown the same again
  }
}

}  // namespace
}  // namespace rt
