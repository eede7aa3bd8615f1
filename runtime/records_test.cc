#include "runtime/records.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <random>

namespace rt {
namespace {

using ::testing::ThrowsMessage;

TEST(RecordReader, EndOfFileOnlyBlankSpaceRemains) {
  struct Case {
    const char* contents;
    int fields;  // fields readable before the end-of-file test is true
  } cases[] = {
      {"", 0},
      {"\n\n", 0},
      {"1,2,3", 3},
      {"1,2,3\n", 3},
      {"1,2,3\r\n", 3},
      {"1,2,3\r\n\r\n  \n", 3},
      {"1,2,3\n4,5,6\n", 6},
      {"1,2,3\n\n4,5,6", 6},   // a blank line holds no field
      {"1,2,3,\n4,5,6,\n", 6}, // a comma at a line's end joins it to the next
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.contents));
    RecordReader r("p.csv", c.contents);
    int n = 0;
    while (!r.at_end()) {
      r.field();
      ++n;
    }
    EXPECT_EQ(n, c.fields);
  }
}

TEST(RecordReader, EndOfFileTestBetweenLineReadsThroughBlankRuns) {
  // The test remembers the blank space it has looked through; each answer
  // must still be that of the read position, however the reads move it.
  RecordReader r("o.OFF", "a\n\n \t\r\n\n b\n\n\n");
  const char* lines[] = {"a", "", " \t", "", " b"};
  for (const char* want : lines) {
    ASSERT_FALSE(r.at_end()) << want;
    EXPECT_FALSE(r.at_end()) << "asked twice at " << want;
    EXPECT_EQ(r.line(), want);
  }
  EXPECT_TRUE(r.at_end());
  EXPECT_EQ(r.line(), "");  // the blank lines are there to be read
  EXPECT_TRUE(r.at_end());

  RecordReader f("p.csv", "  \n\n1,2\n\n\n3\n");
  EXPECT_FALSE(f.at_end());
  EXPECT_EQ(f.line(), "  ");
  EXPECT_FALSE(f.at_end());
  EXPECT_EQ(f.field(), 1);
  EXPECT_EQ(f.field(), 2);
  EXPECT_FALSE(f.at_end());
  EXPECT_EQ(f.field(), 3);
  EXPECT_TRUE(f.at_end());
}

TEST(RecordReader, FieldsGoOnAcrossLinesAndLineReadTakesTheRest) {
  RecordReader r("v.csv", "head, with, commas\r\nsecond\n1,2,3,4,5\n 6 , 7,8,9\n");
  EXPECT_EQ(r.line(), "head, with, commas");
  EXPECT_EQ(r.line(), "second");
  for (float want : {1.f, 2.f, 3.f, 4.f, 5.f, 6.f, 7.f, 8.f, 9.f}) EXPECT_EQ(r.field(), want);
  EXPECT_TRUE(r.at_end());
}

TEST(RecordReader, BadFieldsAreFaultsNamingFileLineAndText) {
  struct Case {
    std::string_view contents;
    const char* message;
  } cases[] = {
      {"1,2,3\n4,x5,6\n", "p.csv 2行目: 数値として読めない項目 \"x5\""},
      {"1,2,3\n4,,6\n", "p.csv 2行目: 数値として読めない項目 \"\""},
      {"1,nan,3\n", "p.csv 1行目: 有限の数ではない項目 \"nan\""},
      {"1,2, -Infinity \n", "p.csv 1行目: 有限の数ではない項目 \"-Infinity \""},
      {"1,2,+-inf\n", "p.csv 1行目: 数値として読めない項目 \"+-inf\""},
      {"1\n2,4e38,3\n", "p.csv 2行目: 単精度の数の範囲を超える数値 \"4e38\""},
      {"\x01\x02\n", "p.csv 1行目: テキストではないデータ \"\\x01\\x02\" (テキストファイルではありません)"},
      {std::string_view("\x89PNG\r\n\x1a\n\0\0", 10),
       "p.csv 1行目: テキストではないデータ \"\\x89PNG\" (テキストファイルではありません)"},
      // Bytes that are no UTF-8 are shown escaped, a long text cut after 40 bytes.
      {"1,2,\x82\xA0\xE3\x81\x82x\n", "p.csv 1行目: 数値として読めない項目 \"\\x82\\xA0\xE3\x81\x82x\""},
      {"1,2,3\n1234567890123456789012345678901234567890x\n",
       "p.csv 2行目: 数値として読めない項目 \"1234567890123456789012345678901234567890…\""},
      // A quote or backslash in the field is escaped: the quotes end the field.
      {"1,2,5\" \"x\\\n", "p.csv 1行目: 数値として読めない項目 \"5\\\" \\\"x\\\\\""},
      // Characters that would turn the message round or hide in it show as escapes.
      {"1,2,3\xE2\x80\xAE\xC2\x9B\n", "p.csv 1行目: 数値として読めない項目 \"3\\u202E\\u009B\""},
      // A byte-order mark anywhere but at the start of the file is named.
      {"1,2,3\n\xEF\xBB\xBF" "4,5,6\n",
       "p.csv 2行目: BOM (バイト順マーク) で始まる項目 \"\\uFEFF4\" (BOMのないテキストとして保存してください)"},
      {"1,2\n\n", "p.csv 1行目: レコードの途中でファイルが終わっています"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.contents));
    RecordReader r("p.csv", std::string(c.contents));
    EXPECT_THAT(
        [&] {
          for (int i = 0; i < 3; ++i) r.field();
          for (int i = 0; i < 3; ++i) r.field();
        },
        ThrowsMessage<Fault>(c.message));
  }
}

// A spreadsheet's "CSV UTF-8" starts with a byte-order mark; editors' UTF-8
// with a mark too. It is no part of the first line.
TEST(RecordReader, AByteOrderMarkAtTheStartIsSkipped) {
  RecordReader fields("p.csv", "\xEF\xBB\xBF" "1,2,3\n");
  EXPECT_EQ(fields.field(), 1.f);
  RecordReader header("v.csv", "\xEF\xBB\xBFhead\n");
  EXPECT_EQ(header.line(), "head");
  RecordReader record("o.OFF", "\xEF\xBB\xBF\"h.OFF\"\n");
  EXPECT_EQ(record.record().text(0), "h.OFF");
  RecordReader only("p.csv", "\xEF\xBB\xBF\r\n");
  EXPECT_TRUE(only.at_end());
}

TEST(RecordReader, Utf16WithItsMarkIsReadAsItsText) {
  using std::string_literals::operator""s;
  RecordReader little("p.csv", "\xFF\xFE" "1\0,\0" "2\0\r\0\n\0\"\0\xC6\x30\"\0"s);
  EXPECT_EQ(little.field(), 1.f);
  EXPECT_EQ(little.line(), "2");
  EXPECT_EQ(little.record().text(0), "テ");
  RecordReader big("v.csv", "\xFE\xFF\0h\0e\0a\0d"s);
  EXPECT_EQ(big.line(), "head");
  EXPECT_THAT([] { RecordReader("p.csv", "1\0,\0" "2\0\n\0"s); },
              ThrowsMessage<Fault>("p.csv 1行目: バイト順マーク (BOM) のないUTF-16のテキスト "
                                   "(UTF-8か、BOM付きのUTF-16で保存してください)"));
}

// One record a line: a line of more or fewer fields was once read on into
// the next line, and a list with a numbering column became a list of other
// points, without a word.
TEST(RecordReader, NumbersTakeOneLineOfExactlyTheirCount) {
  const std::string kFullWidth = " (全角の数字は数値として読めません: 半角の数字で書いてください)";
  const std::string kOddSpace = " (ふつうの半角の空白に直すか、消してください)";
  struct Case {
    std::string_view contents;
    std::vector<std::vector<float>> records;  // read before the message, three numbers each
    std::string message;                      // empty: the file reads to its end
  } cases[] = {
      {"1,2,3\n4,5,6\n", {{1, 2, 3}, {4, 5, 6}}, ""},
      // Blank lines, blanks around fields, every line end, a comma ending the line.
      {"\n 1 ,\t2, 3\r\n\r\n4,5,6,\r7,8,9", {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, ""},
      {"1,1399.276,130.99,40.5\n", {}, "p.csv 1行目: 項目が 4 個あります (1行に 3 個のはずです)"},
      {"1,2,3\n4,5\n6,7,8\n", {{1, 2, 3}}, "p.csv 2行目: 項目が 2 個あります (1行に 3 個のはずです)"},
      {"1,2,3\n4;5;6\n", {{1, 2, 3}}, "p.csv 2行目: 項目が 1 個あります (1行に 3 個のはずです)"},
      {"1,2,3\n4,,5,6\n", {{1, 2, 3}}, "p.csv 2行目: 項目が 4 個あります (1行に 3 個のはずです)"},
      {"1,2,3\n4,x,6\n", {{1, 2, 3}}, "p.csv 2行目: 数値として読めない項目 \"x\""},
      // A header line, with a BOM before it or blank lines, where the first record is due.
      {"X,Y,Z\n1,2,3\n", {}, "p.csv 1行目: 見出しの行 \"X,Y,Z\" です: このファイルは1行目から数値のレコードが並ぶ形なので、この行を削除してください"},
      {"\xEF\xBB\xBF\nNo,X(mm),Y(mm),Z(mm)\n", {},
       "p.csv 2行目: 見出しの行 \"No,X(mm),Y(mm),Z(mm)\" です: このファイルは1行目から数値のレコードが並ぶ形なので、この行を削除してください"},
      // A first line of numbers that are quoted or apart by tabs is no header:
      // what it is, is said.
      {"\"1\",\"2\",\"3\"\n", {}, "p.csv 1行目: 数値として読めない項目 \"\\\"1\\\"\""},
      {"1\t2\t3\n", {}, "p.csv 1行目: 項目が 1 個あります (1行に 3 個のはずです)"},
      // Text further on is a field that is not a number; a binary file is named as such first.
      {"1,2,3\nX,Y,Z\n", {{1, 2, 3}}, "p.csv 2行目: 数値として読めない項目 \"X\""},
      {std::string_view("PK\x03\x04\0,1", 7), {}, "p.csv 1行目: テキストではないデータ \"PK\\x03\\x04\\x00\" (テキストファイルではありません)"},
      // Numbers to the eye that the reader does not take, named for what
      // they hold, on the first line too (no header) and whatever the count.
      {"１２３\n", {}, "p.csv 1行目: 全角の数字を含む項目 \"１２３\"" + kFullWidth},
      {"１，２，３\n", {}, "p.csv 1行目: 全角の数字を含む項目 \"１，２，３\"" + kFullWidth},
      {"1,2,3\n4,－５．５,6\n", {{1, 2, 3}}, "p.csv 2行目: 全角の数字を含む項目 \"－５．５\"" + kFullWidth},
      {"1,2,3\n4,5\xC2\xA0,6\n", {{1, 2, 3}},
       "p.csv 2行目: ノーブレークスペース (U+00A0) を含む項目 \"5\\u00A0\"" + kOddSpace},
      {"1\xC2\xA0" "250,2,3\n", {}, "p.csv 1行目: ノーブレークスペース (U+00A0) を含む項目 \"1\\u00A0250\"" + kOddSpace},
      {"1,1\xE2\x80\xAF" "250\n", {},
       "p.csv 1行目: 幅の狭いノーブレークスペース (U+202F) を含む項目 \"1\\u202F250\"" + kOddSpace},
      {"1,2,\xE2\x80\x83" "3\n", {}, "p.csv 1行目: 特殊な空白 (U+2003) を含む項目 \"\\u20033\"" + kOddSpace},
      // Words are a header still, shown with their odd space.
      {"X,\xC2\xA0Y,Z\n", {},
       "p.csv 1行目: 見出しの行 \"X,\\u00A0Y,Z\" です: このファイルは1行目から数値のレコードが並ぶ形なので、この行を削除してください"},
      {"Ｘ,Ｙ,Ｚ\n", {},
       "p.csv 1行目: 見出しの行 \"Ｘ,Ｙ,Ｚ\" です: このファイルは1行目から数値のレコードが並ぶ形なので、この行を削除してください"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.contents));
    RecordReader r("p.csv", std::string(c.contents));
    for (const std::vector<float>& want : c.records) {
      float got[3];
      r.numbers(got);
      EXPECT_EQ(std::vector<float>(got, got + 3), want);
    }
    if (!c.message.empty()) {
      EXPECT_THAT([&] { float got[3]; r.numbers(got); }, ThrowsMessage<Fault>(c.message));
    } else {
      EXPECT_TRUE(r.at_end());
    }
  }
}

// Old Mac files end their lines with a CR alone; their faults were all
// named on line 1 and their header lines ran to the end of the file.
TEST(RecordReader, EveryStyleOfLineEndGivesTheSameLinesAndLineNumbers) {
  for (const char* end : {"\n", "\r\n", "\r"}) {
    SCOPED_TRACE(testing::PrintToString(end));
    const std::string e = end;
    RecordReader r("v.csv", "head, 1" + e + "head 2" + e + "1,2,3" + e + e + "4,5x,6" + e);
    EXPECT_EQ(r.line(), "head, 1");
    EXPECT_EQ(r.line(), "head 2");
    for (float want : {1.f, 2.f, 3.f, 4.f}) EXPECT_EQ(r.field(), want);
    EXPECT_THAT([&] { r.field(); }, ThrowsMessage<Fault>("v.csv 5行目: 数値として読めない項目 \"5x\""));

    RecordReader cut("v.csv", "h" + e + e + "1,2" + e + e);
    EXPECT_EQ(cut.line(), "h");
    EXPECT_EQ(cut.line(), "");
    EXPECT_EQ(cut.field(), 1.f);
    EXPECT_EQ(cut.field(), 2.f);
    EXPECT_THAT([&] { cut.field(); }, ThrowsMessage<Fault>("v.csv 3行目: レコードの途中でファイルが終わっています"));
  }
}

// The items of each record as they stand in its line: the layout of
// write_record (commas; a text in double quotes holds commas) and of
// print_record (blanks).
TEST(RecordReader, RecordReadsGiveTheItemsOfTheNextLineWithText) {
  using Items = std::vector<std::string>;
  struct Case {
    std::string line;
    Items written, printed;
  } cases[] = {
      {"1,2.5,-3", {"1", "2.5", "-3"}, {"1,2.5,-3"}},
      {"0.1 0.5", {"0.1 0.5"}, {"0.1", "0.5"}},
      {" \t0.4\t0.6  ", {"0.4\t0.6"}, {"0.4", "0.6"}},
      {"2, \"M\" ", {"2", "\"M\""}, {"2,", "\"M\""}},
      {"\"a, b\",c", {"\"a, b\"", "c"}, {"\"a,", "b\",c"}},
      {"\"a \"\"b\"\", c.OFF\"", {"\"a \"\"b\"\", c.OFF\""}, {"\"a", "\"\"b\"\",", "c.OFF\""}},
      {",,", {"", "", ""}, {",,"}},
      // A quote left open takes the rest of the line.
      {"\"h, 1", {"\"h, 1"}, {"\"h,", "1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    for (const char* end : {"\n", "\r\n", "\r"}) {
      const std::string e = end;
      RecordReader r("o.OFF", e + " \t" + e + c.line + e + e);
      for (bool printed : {false, true}) {
        RecordReader again = r;
        const Record got = printed ? again.printed_record() : again.record();
        ASSERT_FALSE(got.ended());
        Items items;
        for (size_t i = 0; i < got.size(); ++i) items.emplace_back(got.item(i));
        EXPECT_EQ(items, printed ? c.printed : c.written) << printed;
        EXPECT_TRUE(again.at_end());
        EXPECT_TRUE(again.record().ended());
      }
    }
  }
}

TEST(RecordReader, RecordFaultsNameTheRecordsLine) {
  RecordReader r("o.OFF", "\"h.OFF\"\r\n\r\nh.OFF,\"a\"x\"\n\n 1x 2 \n\n  \n");
  const Record name = r.record();
  EXPECT_EQ(name.text(0), "h.OFF");
  const Record bad = r.record();
  const Record numbers = r.printed_record();
  EXPECT_EQ(numbers.number(1), 2.0f);
  const Record ended = r.record();
  EXPECT_TRUE(ended.ended());
  EXPECT_EQ(ended.size(), 0u);
  // Inside quotes a quote stands doubled; a doubled quote just before the
  // closing one leaves the text open.
  RecordReader quotes("q.OFF", "\"a\"\"b\"\n\"a\"\"\n");
  EXPECT_EQ(quotes.record().text(0), "a\"b");
  const Record open_end = quotes.record();
  struct Case {
    std::function<void()> read;
    const char* message;
  } cases[] = {
      {[&] { open_end.text(0); }, "q.OFF 2行目: 二重引用符で囲まれた文字列として読めない項目 \"\\\"a\\\"\\\"\""},
      {[&] { bad.text(0); }, "o.OFF 3行目: 二重引用符で囲まれた文字列として読めない項目 \"h.OFF\""},
      {[&] { bad.text(1); }, "o.OFF 3行目: 二重引用符で囲まれた文字列として読めない項目 \"\\\"a\\\"x\\\"\""},
      {[&] { bad.number(1); }, "o.OFF 3行目: 数値として読めない項目 \"\\\"a\\\"x\\\"\""},
      {[&] { numbers.number(0); }, "o.OFF 5行目: 数値として読めない項目 \"1x\""},
      {[&] { name.fail("名前が違います"); }, "o.OFF 1行目: 名前が違います"},
      // At the end of the file, the last line with text.
      {[&] { ended.fail("ファイルが途中で終わっています"); }, "o.OFF 5行目: ファイルが途中で終わっています"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      c.read();
      ADD_FAILURE() << "no fault";
    } catch (const Fault& f) {
      EXPECT_STREQ(f.what(), c.message);
    }
  }
  EXPECT_EQ(RecordReader("e.OFF", "").record().ended(), true);
  EXPECT_EQ(RecordReader("e.OFF", " \n\r\n").last_text_line(), 1);
  EXPECT_EQ(RecordReader("e.OFF", "a\n\rb \n\n").last_text_line(), 3);
}

// What the writer writes, the record reads take back: texts with quotes,
// commas and blanks, and every kind of number text, in both layouts.
TEST(RecordWriter, RecordsReadBackUnchangedThroughRecordReads) {
  const std::string_view texts[] = {"hull.OFF", "", "a \"b\", c.OFF", "\"", "\"\"", ",", " two  blanks ", "船体 \"Q\".OFF"};
  std::mt19937 gen(7);
  std::uniform_int_distribution<uint32_t> bits;
  std::vector<float> numbers = {0.1255f, 100000.0f, 1e-4f, 9999999.0f, 1e7f, 1.5e-05f, -3.5e30f,
                                std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                                std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::denorm_min()};
  while (numbers.size() < 2000) {
    const float v = std::bit_cast<float>(bits(gen));
    if (std::isfinite(v)) numbers.push_back(v);
  }
  RecordWriter w;
  for (std::string_view text : texts) w.write_record({text, 1.0f});
  for (size_t i = 0; i + 1 < numbers.size(); i += 2) {
    w.write_record({numbers[i], std::string_view(","), numbers[i + 1]});
    w.print_record({numbers[i], numbers[i + 1]});
  }
  // Both zeros are written "0", which reads back as zero without a sign.
  w.write_record({-0.0f, 0.0f});

  RecordReader r("t.OFF", w.contents());
  for (std::string_view text : texts) {
    const Record record = r.record();
    ASSERT_EQ(record.size(), 2u) << text;
    EXPECT_EQ(record.text(0), text);
    EXPECT_EQ(record.number(1), 1.0f);
  }
  for (size_t i = 0; i + 1 < numbers.size(); i += 2) {
    const Record written = r.record();
    const Record printed = r.printed_record();
    ASSERT_EQ(written.size(), 3u);
    ASSERT_EQ(printed.size(), 2u);
    for (float v : {written.number(0), printed.number(0)}) ASSERT_EQ(std::bit_cast<uint32_t>(v), std::bit_cast<uint32_t>(numbers[i]));
    for (float v : {written.number(2), printed.number(1)}) ASSERT_EQ(std::bit_cast<uint32_t>(v), std::bit_cast<uint32_t>(numbers[i + 1]));
    EXPECT_EQ(written.text(1), ",");
  }
  const Record zeros = r.record();
  EXPECT_EQ(zeros.item(0), "0");
  EXPECT_EQ(std::bit_cast<uint32_t>(zeros.number(0)), 0u);
  EXPECT_EQ(std::bit_cast<uint32_t>(zeros.number(1)), 0u);
  EXPECT_TRUE(r.record().ended());
}

TEST(RecordWriter, NumbersReadBackUnchangedThroughFieldReads) {
  std::mt19937 gen(11);
  std::uniform_int_distribution<uint32_t> bits;
  RecordWriter w;
  std::vector<float> written;
  while (written.size() < 30000) {
    float a = std::bit_cast<float>(bits(gen)), b = std::bit_cast<float>(bits(gen)), c = std::bit_cast<float>(bits(gen));
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c)) continue;
    w.write_record({a, b, c});
    written.insert(written.end(), {a, b, c});
  }
  w.write_record({1e-30f, -3.5e30f, 0.1255f});
  written.insert(written.end(), {1e-30f, -3.5e30f, 0.1255f});
  RecordReader r("t", w.contents());
  for (float v : written) ASSERT_EQ(r.field(), v);
  EXPECT_TRUE(r.at_end());
}

TEST(RecordWriter, RecordLayouts) {
  RecordWriter w;
  w.write_record({std::string_view("a \"b\".csv")});
  w.write_record({100000.0f, 0.1255f, -0.25f});
  w.write_record({3.0f, std::string_view("M")});
  w.print_record({0.5f, 1.25f});
  EXPECT_EQ(w.contents(), "\"a \"\"b\"\".csv\"\n100000,0.1255,-0.25\n3,\"M\"\n0.5 1.25\n");
}

// A text with a line break (a file name chosen from a folder) once split its
// record over two lines, which no reader takes back.
TEST(RecordWriter, ATextWithALineBreakIsAFaultNamingTheFile) {
  struct Case {
    std::string_view text, shown;
  } cases[] = {{"a\nb.OFF", "a\\x0Ab.OFF"}, {"a\r\nb.OFF", "a\\x0D\\x0Ab.OFF"}, {"ab.OFF\r", "ab.OFF\\x0D"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shown));
    RecordWriter w{std::string(c.text)};
    w.write_record({1.0f});
    EXPECT_THAT([&] { w.write_record({c.text}); },
                ThrowsMessage<Fault>(std::string(c.shown) + ": 改行を含む文字列は1行のレコードにならないため書き込めません \"" +
                                     std::string(c.shown) + "\""));
    EXPECT_EQ(w.contents(), "1\n");
  }
}

// NaN and infinity once came out as "0", passing for data.
TEST(RecordWriter, NaNAndInfinityAreFaultsNamingTheFile) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float value;
    const char* text;
  } cases[] = {{std::nanf(""), "nan"}, {inf, "inf"}, {-inf, "-inf"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    RecordWriter w("out.csv");
    w.write_record({1.0f});
    EXPECT_THAT([&] { w.write_record({2.0f, c.value}); },
                ThrowsMessage<Fault>(std::string("out.csv: 計算の結果が有限の数にならないため書き込めません (") + c.text + ")"));
    EXPECT_THROW(w.print_record({c.value, 1.0f}), Fault);
    EXPECT_EQ(w.contents(), "1\n");
  }
}

}  // namespace
}  // namespace rt
