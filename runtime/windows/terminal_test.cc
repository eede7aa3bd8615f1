#include "runtime/windows/terminal.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "runtime/windows/io.h"

namespace rt {
namespace {

// Standard input and output as pipes for one terminal, as a script's
// redirection gives them; put back as the test ends.
class Piped {
 public:
  Piped() {
    in_before_ = GetStdHandle(STD_INPUT_HANDLE);
    out_before_ = GetStdHandle(STD_OUTPUT_HANDLE);
    CreatePipe(&in_read.h, &in_write.h, nullptr, 1 << 16);
    CreatePipe(&out_read.h, &out_write.h, nullptr, 1 << 16);
    SetStdHandle(STD_INPUT_HANDLE, in_read.h);
    SetStdHandle(STD_OUTPUT_HANDLE, out_write.h);
  }
  ~Piped() {
    SetStdHandle(STD_INPUT_HANDLE, in_before_);
    SetStdHandle(STD_OUTPUT_HANDLE, out_before_);
  }
  void type(std::string_view bytes) {
    EXPECT_EQ(write_all(in_write.h, bytes), 0u);
    in_write.reset();  // the input ends after them
  }
  std::string written() {
    out_write.reset();
    std::string got;
    char buffer[4096];
    DWORD n = 0;
    while (ReadFile(out_read.h, buffer, sizeof buffer, &n, nullptr) && n > 0) got.append(buffer, n);
    return got;
  }
  Handle in_read, in_write, out_read, out_write;

 private:
  HANDLE in_before_, out_before_;
};

TEST(ConsoleTerminal, PipedAnswersAreLinesWithEitherLineEnd) {
  Piped pipes;
  // CR LF as Notepad and the command prompt's echo end lines, LF, a Ctrl-Z
  // that ends nothing in a pipe, and a last line without a line end.
  pipes.type("wigley.csv\r\n2\n\x1a y\r\n\r\n船体.OFF");
  ConsoleTerminal terminal;
  EXPECT_FALSE(terminal.input_is_terminal());
  EXPECT_FALSE(terminal.output_is_terminal());
  EXPECT_FALSE(terminal.echoes_input());
  std::vector<std::string> lines;
  for (std::string line; terminal.read_line(line);) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"wigley.csv", "2", "\x1a y", "", "船体.OFF"}));
  std::string ignored;
  EXPECT_FALSE(terminal.read_line(ignored));  // and it stays ended
}

TEST(PipedText, UTF8AsItIsAndOtherBytesInTheCodePage) {
  struct Case {
    const char* what;
    std::string bytes;
    UINT code_page;
    std::string text;
  };
  const Case cases[] = {
      {"UTF-8 from a UTF-8 file", "船体.csv", 932, "船体.csv"},
      {"ASCII", "wigley.OFF", 932, "wigley.OFF"},
      {"nothing", "", 932, ""},
      {"a Japanese command prompt's echo", "\x91\x44\x91\xcc.csv", 932, "船体.csv"},
      {"half-width katakana, bytes that UTF-8 has only as continuations", "\xb1\xb2.OFF", 932, "ｱｲ.OFF"},
      {"a lead byte without its second byte: stays for the message", "a\x81", 932, "a\x81"},
      {"a western command prompt", "caf\xe9.csv", 1252, "café.csv"},
      {"Shift-JIS read as western text is another name, as that prompt wrote it", "\x91\x44", 1252, "‘D"},
      {"UTF-8 that a western code page reads too stays UTF-8", "café.csv", 1252, "café.csv"},
  };
  for (const Case& c : cases) {
    PipedText piped(c.code_page);
    EXPECT_EQ(piped.read(c.bytes), c.text) << c.what;
    EXPECT_FALSE(piped.other()) << c.what << ": one reading only";
  }
}

// The bytes of text in code page 932, by the system's table.
std::string in_932(std::wstring_view text) {
  std::string out(text.size() * 2, '\0');
  const int n = WideCharToMultiByte(932, 0, text.data(), int(text.size()), out.data(), int(out.size()), nullptr, nullptr);
  out.resize(size_t(n));
  return out;
}

TEST(PipedText, ALineValidBothWaysIsReadAsTheInputsEarlierLinesWereElseInTheCodePage) {
  // ﾃｽ.csv in code page 932 is UTF-8 ý.csv; 闊ｹ.OFF is UTF-8 船.OFF.
  const std::string tesu = in_932(L"ﾃｽ.csv"), fune = "船.OFF";
  ASSERT_EQ(tesu, "\xc3\xbd.csv");
  ASSERT_EQ(narrow(L"ý.csv"), tesu);
  struct Case {
    const char* what;
    std::vector<std::string> before;  // lines read earlier
    bool took_other;                  // the run took the other reading of the last of them
    std::string line, first, other;
  };
  const Case cases[] = {
      {"nothing shown before: the code page's first", {}, false, tesu, "ﾃｽ.csv", "ý.csv"},
      {"after ASCII alone, still the code page's", {"2", "y"}, false, tesu, "ﾃｽ.csv", "ý.csv"},
      {"after a line of UTF-8 only", {"船体.csv", "2"}, false, fune, "船.OFF", narrow(L"\x95ca\xff79.OFF")},
      {"after a line of code page 932 only", {in_932(L"船体.csv")}, false, tesu, "ﾃｽ.csv", "ý.csv"},
      {"after a UTF-8 mark, which code page 932 cannot read", {"\xEF\xBB\xBF" "2"}, false, tesu, "ý.csv", "ﾃｽ.csv"},
      {"after the run took the UTF-8 reading", {tesu}, true, tesu, "ý.csv", "ﾃｽ.csv"},
      {"after the run took the code page's reading back", {"船体.csv", tesu}, true, tesu, "ﾃｽ.csv", "ý.csv"},
  };
  for (const Case& c : cases) {
    PipedText piped(932);
    for (const std::string& line : c.before) piped.read(line);
    if (c.took_other) piped.take_other();
    EXPECT_EQ(piped.read(c.line), c.first) << c.what;
    EXPECT_EQ(piped.other(), c.other) << c.what;
  }
}

TEST(PipedText, EveryPairOfHalfWidthKanaAndLevelTwoKanjiThatIsUTF8TooReadsBothWays) {
  // Every character of the two ranges, from the system's table: the
  // half-width katakana a1-df and the level-2 kanji 989f-eaa4.
  std::vector<std::string> characters;
  for (int b = 0xa1; b <= 0xdf; ++b) characters.push_back(std::string(1, char(b)));
  for (int code = 0x989f; code <= 0xeaa4; ++code) {
    const std::string bytes{char(code >> 8), char(code & 0xff)};
    std::wstring wide;
    if (widen_from(bytes, 932, wide) && wide.size() == 1) characters.push_back(bytes);
  }
  size_t both = 0;
  for (const std::string& a : characters) {
    for (const std::string& b : characters) {
      const std::string line = a + b + ".csv";
      std::wstring utf8, paged;
      if (!widen(line, utf8)) continue;
      ASSERT_TRUE(widen_from(line, 932, paged));
      ++both;
      PipedText fresh(932), after_utf8(932);
      after_utf8.read("船体.csv");
      ASSERT_EQ(fresh.read(line), narrow(paged)) << both;
      ASSERT_EQ(fresh.other(), line);
      ASSERT_EQ(after_utf8.read(line), line);
      ASSERT_EQ(after_utf8.other(), narrow(paged));
      fresh.take_other();  // an open that found the UTF-8 name: the next such line is UTF-8 first
      ASSERT_EQ(fresh.read(line), line);
    }
  }
  // As Python's cp932 codec counts them: 930 of two kana, 13230 of a kana and
  // a kanji, 19995 of a kanji and a kana, 284445 of two kanji.
  EXPECT_EQ(both, 318600u);
}

TEST(ClosingKey, AKeyPressedOtherThanAModifierAlone) {
  struct Case {
    const char* what;
    WORD type;
    BOOL down;
    WORD key;
    bool closes;
  };
  const Case cases[] = {
      {"a letter", KEY_EVENT, TRUE, 'A', true},
      {"Enter", KEY_EVENT, TRUE, VK_RETURN, true},
      {"Esc", KEY_EVENT, TRUE, VK_ESCAPE, true},
      {"Space", KEY_EVENT, TRUE, VK_SPACE, true},
      {"the release of Enter, left from the last answer", KEY_EVENT, FALSE, VK_RETURN, false},
      {"Shift", KEY_EVENT, TRUE, VK_SHIFT, false},
      {"Alt, as in Alt+Tab", KEY_EVENT, TRUE, VK_MENU, false},
      {"Ctrl", KEY_EVENT, TRUE, VK_CONTROL, false},
      {"the Windows key", KEY_EVENT, TRUE, VK_LWIN, false},
      {"Caps Lock", KEY_EVENT, TRUE, VK_CAPITAL, false},
      {"a click in the window", MOUSE_EVENT, FALSE, 0, false},
      {"the window resized", WINDOW_BUFFER_SIZE_EVENT, FALSE, 0, false},
      {"the window focused", FOCUS_EVENT, FALSE, 0, false},
  };
  for (const Case& c : cases) {
    INPUT_RECORD event{};
    event.EventType = c.type;
    if (c.type == KEY_EVENT) {
      event.Event.KeyEvent.bKeyDown = c.down;
      event.Event.KeyEvent.wVirtualKeyCode = c.key;
      event.Event.KeyEvent.wRepeatCount = 1;
    }
    EXPECT_EQ(closing_key(event), c.closes) << c.what;
  }
}

TEST(ConsoleTerminal, ThePipedLogIsTheBytesAsTheyAre) {
  Piped pipes;
  pipes.type("");
  {
    ConsoleTerminal terminal;
    terminal.write_out("読み込み中     :     791\n");
    terminal.write_out("\xe8\xaa");  // a character cut between two writes passes as it is
    terminal.write_out("\xad\n");
    std::string why;
    EXPECT_FALSE(terminal.output_failed(why));
  }
  EXPECT_EQ(pipes.written(), "読み込み中     :     791\n読\n");  // UTF-8, LF without CR
}

TEST(ConsoleTerminal, ARunOnPipesEndsWithoutWaitingForAKey) {
  Piped pipes;
  pipes.type("");
  {
    ConsoleTerminal terminal;
    terminal.write_out("done\n");
    terminal.keep_window();  // a script's run: no window to keep, nothing to wait for
  }
  EXPECT_EQ(pipes.written(), "done\n");
}

TEST(ConsoleTerminal, AnOutputWhoseReaderHasGoneIsAFailureOnceAndForAll) {
  Piped pipes;
  pipes.type("");
  pipes.out_read.reset();
  ConsoleTerminal terminal;
  terminal.write_out("x\n");
  std::string why;
  ASSERT_TRUE(terminal.output_failed(why));
  EXPECT_EQ(why, "読み手のいないパイプです");
  terminal.write_out("y\n");  // goes nowhere, and nothing changes
  EXPECT_TRUE(terminal.output_failed(why));
  EXPECT_EQ(why, "読み手のいないパイプです");
}

TEST(ConsoleTerminal, NoStandardOutputAtAllIsTheFailureOfAClosedOne) {
  Piped pipes;
  pipes.type("");
  SetStdHandle(STD_OUTPUT_HANDLE, nullptr);
  ConsoleTerminal terminal;
  std::string why;
  ASSERT_TRUE(terminal.output_failed(why));
  EXPECT_EQ(why, "閉じられています");
}

}  // namespace
}  // namespace rt
