/*
 * Runs the whole program in memory, from argument list to written files, and checks console text,
 * files and exit status. Session passes the arguments through parse_options to run, with `disk`
 * holding the files and `term` the console output. One test follows a single displaced point
 * through the report, the table and the picture; the other gives input that must be refused.
 */
#include "hullfair/driver.h"
#include "hullfair/options.h"

#include <gtest/gtest.h>

#include "hullfair/hull_forms_fixture.h"
#include "runtime/testkit/testing.h"

namespace hullfair {
namespace {

std::string offsets_text(const hull::Offsets& off) { return hull::offsets_text(off, off.SFN); }

struct Session : rt::InMemoryRun {
  Session() : InMemoryRun("hullfair") {}
  int operator()(const std::vector<std::string_view>& args) { return run(rt, parse_options(args)); }
};

TEST(Hullfair, WritesTheFairedHullAndEveryPointsDeviationBesideTheFile) {
  Session r;
  hull::Offsets measured = Form{}.offsets(1);
  // Section 8, point 21 in the report's count from one. Its breadth grows by 12 mm, yet the
  // deviation is reported as 8-odd mm, being taken along the surface's normal.
  measured.sections[7].Z3D[20] += 0.012f;
  r.disk.files["out/form.OFF"] = offsets_text(measured);
  ASSERT_EQ(r({"out/form.OFF"}), 0) << r.term.err << r.term.out;
  const std::string& out = r.term.out;
  EXPECT_NE(out.find("断面 1 (St. 0) は中心線上の輪郭として、測ったまま残しました"), std::string::npos) << out;
  // Only the leading digits are fixed: a tolerance of 3-odd mm at four times the noise puts the
  // noise between 0.75 and 1 mm.
  EXPECT_NE(out.find("測定の雑音 (推定)      : 0."), std::string::npos) << out;
  EXPECT_NE(out.find("許容差                 : 3."), std::string::npos) << out;
  EXPECT_NE(out.find(" mm (雑音の 4 倍)\n"), std::string::npos) << out;
  EXPECT_NE(out.find("外れ点: 断面 8 (St. 3.5) の点 21、偏差 8."), std::string::npos) << out;
  EXPECT_NE(out.find("外れ点                 : 1\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\n  WL 25 mm  "), std::string::npos) << out;
  EXPECT_NE(out.find(" → 0\n"), std::string::npos) << out;
  EXPECT_NE(out.find("out/form-faired.OFFをセーブしました\nout/form-fair.csvをセーブしました\n"
                     "out/form-fair.svgをセーブしました\n"),
            std::string::npos)
      << out;

  // The faired file reads back as an offsets file of the same shape.
  ASSERT_TRUE(r.disk.files.count("out/form-faired.OFF"));
  const std::vector<std::string> lines = rt::lines_of(r.disk.files["out/form-faired.OFF"]);
  EXPECT_EQ(lines[0], "\"out/form-faired.OFF\"");
  EXPECT_EQ(lines[2], "21");
  EXPECT_EQ(lines[4], "41,\"Q\"");
  const std::vector<std::string> csv = rt::lines_of(r.disk.files["out/form-fair.csv"]);
  EXPECT_EQ(csv[0], "section,index,station,deviation_mm,outside,state");
  EXPECT_EQ(csv.size(), 1 + 21 * 41u);
  EXPECT_EQ(csv[1], "1,1,0,0,no,held");
  // Row 1 + 7 × 41 + 20 = 308: past the heading and seven full sections of 41 points, then point
  // 21 of the eighth.
  EXPECT_EQ(csv[1 + 7 * 41 + 20].rfind("8,21,3.5,8.", 0), 0u) << csv[1 + 7 * 41 + 20];
  EXPECT_NE(csv[1 + 7 * 41 + 20].find(",yes,outlier"), std::string::npos) << csv[1 + 7 * 41 + 20];
  // The picture names the outlier as the table does.
  const std::string& svg = r.disk.files["out/form-fair.svg"];
  EXPECT_NE(svg.find("<circle class=\"outlier\" data-point=\"8-21\""), std::string::npos);
}

TEST(Hullfair, RefusesBadInputWithStatusTwoAndWritesNothing) {
  Form few;
  // Five sections leave three with breadth, one short of the four that fairing needs.
  few.sections = 5;
  const struct {
    std::vector<std::string_view> args;
    std::string file;
    std::string message;
  } cases[] = {
      {{"--tolerance", "0"}, offsets_text(Form{}.offsets(1)), "--tolerance 0: 許容差は 0.01 から 100 までの値で指定してください"},
      {{"--tolerance", "500"}, offsets_text(Form{}.offsets(1)), "許容差は 0.01 から 100 までの値"},
      {{"--tolerance", "abc"}, offsets_text(Form{}.offsets(1)), "--tolerance: "},
      {{"--knuckle", "180"}, offsets_text(Form{}.offsets(1)), "折れ点の角度は 1 から 179 までの値"},
      {{}, offsets_text(few.offsets(1)), "幅のある断面が 3 しかないため、フェアリングできません (4 断面以上が必要です)"},
      {{"--tolerance", "0.05"}, offsets_text(Form{}.offsets(1)), "許容差 0.05 mm に収まるフェアな面を求められません"},
  };
  for (const auto& c : cases) {
    Session r;
    r.disk.files["form.OFF"] = c.file;
    std::vector<std::string_view> args = c.args;
    args.push_back("form.OFF");
    EXPECT_EQ(r(args), 2) << c.message;
    EXPECT_NE((r.term.out + r.term.err).find(c.message), std::string::npos) << r.term.out << r.term.err;
    // The input is the one file on the disk, so no faired file, table or picture was written.
    EXPECT_EQ(r.disk.files.size(), 1u) << c.message;
  }
}

}  // namespace
}  // namespace hullfair
