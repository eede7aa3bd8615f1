#include "hull/offsets_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "hull/offsets_fixture.h"
#include "runtime/fault.h"

namespace hull {
namespace {

using ::testing::ThrowsMessage;

Offsets parse(const std::string& contents) { return offsets_of("x.OFF", contents); }

TEST(OffsetsFile, ReadsTheConvertersLayoutWithWindowsLineEndsAndBlankLines) {
  Offsets off = parse(
      "\"hull.OFF\"\r\n"
      "4,4,1.2,0.8,0.75\r\n"
      "\r\n"
      " 2 \r\n"
      "10\r\n"
      "2,\"M\"\r\n"
      "0.1 0.5\r\n"
      "  0.4\t0.6  \r\n"
      "\r\n"
      "0\r\n"
      "1, \"Q\"\r\n"
      "1.5e-05 -0\r\n"
      "\r\n");
  EXPECT_EQ(off.SFN, "hull.OFF");
  EXPECT_EQ(off.LALL, 4.0f);
  EXPECT_EQ(off.LPP, 4.0f);
  EXPECT_EQ(off.BRTH, 1.2f);
  EXPECT_EQ(off.DPTH, 0.8f);
  EXPECT_EQ(off.DRAFT, 0.75f);
  ASSERT_EQ(off.sections.size(), 2u);
  EXPECT_EQ(off.sections[0].CSD, 10.0f);
  EXPECT_EQ(off.sections[0].CSN, "M");
  EXPECT_EQ(off.sections[0].Y3D, (std::vector<float>{0.1f, 0.4f}));
  EXPECT_EQ(off.sections[0].Z3D, (std::vector<float>{0.5f, 0.6f}));
  EXPECT_EQ(off.sections[1].CSD, 0.0f);
  EXPECT_EQ(off.sections[1].CSN, "Q");
  EXPECT_EQ(off.sections[1].Y3D, (std::vector<float>{1.5e-05f}));
  EXPECT_EQ(off.sections[1].Z3D, (std::vector<float>{0.0f}));
}

TEST(OffsetsFile, NamesKeepCommasAndDoubledQuotesAndCountsMayBeZero) {
  Offsets off = parse("\"a \"\"b\"\", c.OFF\"\n1,1,1,1,1\n2\n3\n0,\"Q\"\n7\n0,\"M\"\n");
  EXPECT_EQ(off.SFN, "a \"b\", c.OFF");
  ASSERT_EQ(off.sections.size(), 2u);
  EXPECT_TRUE(off.sections[0].Y3D.empty());
  EXPECT_EQ(off.sections[1].CSN, "M");

  EXPECT_TRUE(parse("\"\"\n0,0,0,0,0\n0\n").sections.empty());
}

// `n` point lines.
std::string points(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += "0.1 0.5\n";
  return out;
}

// The largest values a file may hold are read as they stand.
TEST(OffsetsFile, ValuesUpToTheLargestAreRead) {
  const Offsets off = parse("\"h.OFF\"\n10000,-10000,1.2,0.8,0.8\n1\n-10000\n1,\"M\"\n10000 -10000\n");
  EXPECT_EQ(off.LALL, 10000.0f);
  EXPECT_EQ(off.LPP, -10000.0f);
  EXPECT_EQ(off.sections[0].CSD, -10000.0f);
  EXPECT_EQ(off.sections[0].Z3D[0], -10000.0f);
}

// What every program of ours writes reads back as the same file, byte for
// byte; a number with no finite form is a fault and no text.
TEST(OffsetsFile, TheTextWrittenReadsBackAsItself) {
  const std::string text =
      "\"a \"\"b\"\", c.OFF\"\n3.6015131,3.6,0.40042,0.25101402,0.2\n2\n9.998258\n2,\"Q\"\n0.0004 0\n"
      "1.5e-05 -0.25\n5\n0,\"M\"\n";
  EXPECT_EQ(offsets_text(parse(text), "x.OFF"), text);
  Offsets off = parse(text);
  off.sections[0].Z3D[1] = std::numeric_limits<float>::infinity();
  EXPECT_THAT([&] { offsets_text(off, "x.OFF"); },
              ThrowsMessage<rt::Fault>("x.OFF: 計算の結果が有限の数にならないため書き込めません (inf)"));
}

// As many points as the converter writes, in one section or in as many
// sections, are read.
TEST(OffsetsFile, TheConvertersLargestFilesAreRead) {
  const std::string head = "\"h.OFF\"\n4,4,1.2,0.8,0.8\n";
  EXPECT_EQ(parse(head + "1\n10\n100000,\"M\"\n" + points(100000)).sections[0].Y3D.size(), 100000u);
  std::string many = head + "100000\n";
  for (int i = 0; i < 100000; ++i) many += "5\n1,\"Q\"\n0.1 0.5\n";
  EXPECT_EQ(parse(many).sections.size(), 100000u);
}

TEST(OffsetsFile, BadInputIsAFaultNamingLineAndWhatIsWrong) {
  const std::string head = "\"h.OFF\"\n4,4,1.2,0.8,0.8\n";
  const std::string kNotOffsets =
      "断面オフセットファイルではありません (1行目が二重引用符で囲まれたファイル名ではなく、"
      "CSVのような数値や項目の並びです: 点リストは hullsect で断面オフセットファイルにしてください)";
  const std::string kWithin = " (オフセットファイルの長さ、高さ、半幅と断面位置は絶対値 10000 までです)";
  struct Case {
    std::string contents;
    std::string message;
  } cases[] = {
      {"", "x.OFF 1行目: ファイルが途中で終わっています (名前のレコードがありません)"},
      {"\n\n", "x.OFF 1行目: ファイルが途中で終わっています (名前のレコードがありません)"},
      {"h.OFF\n", "x.OFF 1行目: 二重引用符で囲まれた文字列として読めない項目 \"h.OFF\""},
      // The field's own quotes escaped, so that its start and end show.
      {"\"h.OFF\n", "x.OFF 1行目: 二重引用符で囲まれた文字列として読めない項目 \"\\\"h.OFF\""},
      {"\"h\"x\"\n", "x.OFF 1行目: 二重引用符で囲まれた文字列として読めない項目 \"\\\"h\\\"x\\\"\""},
      // A byte-order mark is skipped at the start of the file only.
      {"\xEF\xBB\xBF\"h.OFF\"\n", "x.OFF 1行目: ファイルが途中で終わっています (主要寸法のレコードがありません)"},
      {"\"h.OFF\"\n\xEF\xBB\xBF" "4,4,1.2,0.8,0.8\n",
       "x.OFF 2行目: BOM (バイト順マーク) で始まる項目 \"\\uFEFF4\" (BOMのないテキストとして保存してください)"},
      // A point list or a view is no offsets file.
      {"1000,0,0\n1000,100,50\n", "x.OFF 1行目: " + kNotOffsets},
      {"sample hull, view, millimetres\nno,target,u,v,setup,X,Y,Z,sigma\n", "x.OFF 1行目: " + kNotOffsets},
      {"1000\n", "x.OFF 1行目: " + kNotOffsets},
      {"\"a\",\"b\"\n", "x.OFF 1行目: 名前のレコードの項目は 1 個のはずですが 2 個です"},
      {"\"h.OFF\"\n\n4,4,1.2,0.8\n", "x.OFF 3行目: 主要寸法のレコードの項目は 5 個のはずですが 4 個です"},
      {"\"h.OFF\"\n4,4,1.2x,0.8,0.8\n", "x.OFF 2行目: 数値として読めない項目 \"1.2x\""},
      {"\"h.OFF\"\n4,4,1.2,0.8,0.8\n", "x.OFF 2行目: ファイルが途中で終わっています (断面数のレコードがありません)"},
      {head + "2.5\n", "x.OFF 3行目: 個数として読めない項目 \"2.5\""},
      {head + "-1\n", "x.OFF 3行目: 個数として読めない項目 \"-1\""},
      {head + "1\nnan\n", "x.OFF 4行目: 有限の数ではない項目 \"nan\""},
      {head + "1\n10\n2,\"X\"\n", "x.OFF 5行目: 区分は \"M\" か \"Q\" のはずですが \"X\" です"},
      {head + "1\n10\n2,M\n", "x.OFF 5行目: 二重引用符で囲まれた文字列として読めない項目 \"M\""},
      {head + "1\n10\n2\n", "x.OFF 5行目: 断面 1 の点数と区分のレコードの項目は 2 個のはずですが 1 個です"},
      // A point count that does not match the section's point lines.
      {head + "1\n10\n3,\"M\"\n0.1 0.5\n0.4 0.6\n\n", "x.OFF 7行目: 断面 1 の点数は 3 ですが、点の行は 2 行しかありません"},
      {head + "2\n10\n3,\"Q\"\n0.1 0.5\n5\n1,\"M\"\n0.1 0.5\n",
       "x.OFF 7行目: 断面 1 の点数は 3 ですが、点の行は 1 行しかありません"},
      {head + "2\n10\n1,\"Q\"\n0.1 0.5\n0.2 0.6\n5\n1,\"M\"\n0.1 0.5\n",
       "x.OFF 7行目: 断面 1 の点数は 1 ですが、点の行がそれより多くあります"},
      {head + "2\n10\n1,\"M\"\n0.1 0.5\n",
       "x.OFF 6行目: ファイルが途中で終わっています (断面 2 の断面位置のレコードがありません)"},
      {head + "1\n10\n1,\"M\"\n0.1,0.5\n", "x.OFF 6行目: 断面 1 の点 1 のレコードの項目は 2 個のはずですが 1 個です"},
      {head + "1\n10\n1,\"M\"\n0.1 0.5 0.7\n", "x.OFF 6行目: 断面 1 の点 1 のレコードの項目は 2 個のはずですが 3 個です"},
      {head + "1\n10\n1,\"M\"\n0.1 abc\n", "x.OFF 6行目: 数値として読めない項目 \"abc\""},
      {head + "1\n10\n1,\"M\"\n0.1 0.5\n\n0 0.2\n", "x.OFF 8行目: 断面 1 の点数は 1 ですが、点の行がそれより多くあります"},
      {head + "1\n10\n1,\"M\"\n0.1 0.5\n\n5\n", "x.OFF 8行目: 最後の断面のあとに余分なレコードがあります"},
      // More than the converter writes: refused before the sections are read.
      {head + "100001\n", "x.OFF 3行目: 断面数 100001 が上限の100000を超えています"},
      {head + "2\n10\n60000,\"M\"\n" + points(60000) + "5\n40001,\"M\"\n",
       "x.OFF 60007行目: 点の数が上限の100000点を超えています (この断面までで 100001点)"},
      // Sizes no hull has: once in millimetres or multiplied they would
      // leave the float range on a sheet or in a table.
      {"\"h.OFF\"\n4e35,4e35,1.2,0.8,0.8\n",
       "x.OFF 2行目: 全長 LALL 4e+35 m は大きすぎます" + kWithin},
      {"\"h.OFF\"\n4,4,1.2,0.8,-10000.001\n", "x.OFF 2行目: 喫水 DRAFT -10000.001 m は大きすぎます" + kWithin},
      {head + "1\n1e30\n", "x.OFF 4行目: 断面 1 の断面位置 1e+30 は大きすぎます" + kWithin},
      {head + "1\n10\n2,\"M\"\n0 0\n3e38 0.5\n", "x.OFF 7行目: 断面 1 の点 2 の高さ 3e+38 m は大きすぎます" + kWithin},
      {head + "1\n10\n1,\"M\"\n0 -20000\n", "x.OFF 6行目: 断面 1 の点 1 の半幅 -20000 m は大きすぎます" + kWithin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contents);
    EXPECT_THAT([&] { parse(c.contents); }, ThrowsMessage<rt::Fault>(c.message));
  }
}

}  // namespace
}  // namespace hull
