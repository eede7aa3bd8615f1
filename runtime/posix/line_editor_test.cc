/*
 * Checks the key decoder by feeding it terminal bytes one at a time and comparing the keys that
 * come out. A helper runs each input through a fresh decoder, passing on bytes and timeouts in
 * order, and spells the resulting keys as one string, so a table of cases needs only text on both
 * sides. A second test drives a decoder by hand to follow how long it asks to wait after each
 * byte.
 */
#include "runtime/posix/line_editor.h"

#include <gtest/gtest.h>

#include <clocale>
#include <csignal>
#include <string>
#include <vector>

namespace rt {
namespace {

// What a key decodes to, written short: a character, `<stray C3>`, a key's
// name, or the signal a key stands for.
std::string named(const TerminalKey& k) {
  // The signal is looked at first, so a key that carries one of these three is named by it
  // whatever its kind.
  if (k.signal == SIGINT) return "<SIGINT>";
  if (k.signal == SIGQUIT) return "<SIGQUIT>";
  if (k.signal == SIGTSTP) return "<SIGTSTP>";
  // Indexed by the numeric value of the key's kind, so the order here must follow that enum; a
  // kind added in its middle shifts every later name.
  static const char* const names[] = {"", "", "<enter>", "<esc>", "<tab>", "<left>", "<right>", "<home>", "<end>",
                                      "<bs>", "<del>", "<^D>", "<^K>", "<^U>", "<^W>", "<pgup>", "<pgdn>"};
  // The number after U+ is decimal: C3 A9 is code point 0xE9, shown as <U+233>.
  if (k.key.kind == EditKey::character) return k.key.c < 0x80 ? std::string(1, static_cast<char>(k.key.c)) : "<U+" + std::to_string(k.key.c) + ">";
  if (k.key.kind == EditKey::stray_byte) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "<stray %02X>", static_cast<unsigned>(k.key.c));
    return buf;
  }
  return names[k.key.kind];
}

// Bytes fed in; a `|` in the input stands for the wait running out.
std::string decoded(std::string_view input) {
  KeyDecoder decoder;
  std::vector<TerminalKey> keys;
  for (char c : input) {
    // Input that ends without this mark never times out, so bytes still pending then show up as no
    // key.
    if (c == '|') {
      decoder.timeout(keys);
    } else {
      decoder.byte(static_cast<unsigned char>(c), keys);
    }
  }
  std::string out;
  for (const TerminalKey& k : keys) out += named(k);
  return out;
}

TEST(KeyDecoder, TerminalBytesBecomeTheKeysTheyStandFor) {
  // The locale is set for the whole process and stays set after this test.
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  // Literals are split after some hex escapes because the escape would otherwise take in a
  // following hex digit, as the b in "\x80" "b".
  const struct {
    const char* what;
    std::string input, keys;
  } cases[] = {
      {"characters", "ab\xC3\xA9", "ab<U+233>"},
      {"a stray byte keeps the character after it", "\xC3(", "<stray C3>("},
      {"the start of a character and Enter: two stray bytes, then Enter", "\xE3\x81\r", "<stray E3><stray 81><enter>"},
      {"a byte that starts nothing", "a\x80" "b", "a<stray 80>b"},
      {"a start left alone when the wait runs out", "\xE3|", "<stray E3>"},
      {"the control keys", "\x01\x05\x02\x06\x04\x0b\x15\x17\x7f\x08\t\n",
       "<home><end><left><right><^D><^K><^U><^W><bs><bs><tab><enter>"},
      {"Ctrl-C, Ctrl-\\ and Ctrl-Z stand for their signals", "\x03\x1c\x1a", "<SIGINT><SIGQUIT><SIGTSTP>"},
      {"the arrows, Home and End, in CSI and SS3", "\x1b[D\x1b[C\x1bOH\x1bOF\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
       "<left><right><home><end><home><end><home><end>"},
      {"Delete, PgUp and PgDn", "\x1b[3~\x1b[5~\x1b[6~", "<del><pgup><pgdn>"},
      {"an arrow with Ctrl held is the arrow", "\x1b[1;5C", "<right>"},
      {"a lone Esc once the wait runs out", "\x1b|", "<esc>"},
      {"an unfinished sequence ends as nothing, and typing goes on", "\x1b[1|a", "a"},
      {"Alt+[ and nothing more is nothing", "\x1b[|", ""},
      {"Ctrl-C within a sequence acts", "\x1b[1\x03", "<SIGINT>"},
      {"Ctrl-C after Esc acts", "\x1b\x03", "<SIGINT>"},
      {"Alt and a letter is nothing", "\x1b" "a" "b", "b"},
      {"Alt and a character beyond ASCII types it", "\x1b\xC3\xA9", "<U+233>"},
      {"an unknown sequence is nothing", "\x1b[2~\x1b[Zx", "x"},
      {"a sequence too long for any key ends, its bytes typed", "\x1b[" + std::string(20, '1'), "1111"},
  };
  // In the last case, sixteen of the twenty 1s go with the dropped sequence and four are typed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(decoded(c.input), c.keys);
  }
}

// How long the decoder waits for the rest of a key: a short while after
// Esc and within a sequence, with no end otherwise.
TEST(KeyDecoder, WaitsAShortWhileOnlyForTheRestOfAKey) {
  KeyDecoder decoder;
  std::vector<TerminalKey> keys;
  EXPECT_EQ(decoder.wait_ms(), -1);
  decoder.byte(0x1b, keys);
  EXPECT_EQ(decoder.wait_ms(), KeyDecoder::kEscapeWaitMs);
  decoder.byte('[', keys);
  EXPECT_EQ(decoder.wait_ms(), KeyDecoder::kSequenceWaitMs);
  decoder.byte('1', keys);
  EXPECT_EQ(decoder.wait_ms(), KeyDecoder::kSequenceWaitMs);
  decoder.timeout(keys);
  // Running out of time drops Esc [ 1 without a key and returns the decoder to waiting without
  // end.
  EXPECT_EQ(decoder.wait_ms(), -1);
  EXPECT_TRUE(keys.empty());
  EXPECT_LT(KeyDecoder::kEscapeWaitMs + KeyDecoder::kSequenceWaitMs, 500);
}

}  // namespace
}  // namespace rt
