// Whole runs in memory with the cross curves and the righting levers.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <regex>
#include <sstream>

#include "hullstat/driver.h"
#include "hullstat/options.h"
#include "runtime/testkit/testing.h"

namespace hullstat {
namespace {

const std::string kBoxSection = "3,\"Q\"\n0 0\n0 1\n1 1\n";

// A box barge 10 m long, 2 m broad and 1 m deep at stations 10, 5 and 0.
std::string box(const std::string& last = kBoxSection) {
  return "\"box.OFF\"\n10,10,2,1,1\n3\n10\n" + kBoxSection + "5\n" + kBoxSection + "0\n" + last;
}

struct Session : rt::InMemoryRun {
  Session() : InMemoryRun("hullstat", {}) {}
  int operator()(const std::vector<std::string_view>& args) { return run(rt, parse_options(args)); }
};

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// --kg and --heel-step typed as a Japanese keyboard types them.
TEST(HullstatStability, FullWidthOptionsGiveTheSameFiles) {
  Session ascii, full_width;
  for (Session* r : {&ascii, &full_width}) r->disk.files["out/box.OFF"] = box();
  ASSERT_EQ(ascii({"out/box.OFF", "--draught", "0.5", "--kg", "0.6", "--heel-step", "5"}), 0) << ascii.term.err;
  ASSERT_EQ(full_width({"out/box.OFF", "--draught", "0.5", "--kg", "０．６", "--heel-step", "５"}), 0)
      << full_width.term.err;
  EXPECT_EQ(full_width.disk.files["out/box-gz.csv"], ascii.disk.files["out/box-gz.csv"]);
  EXPECT_EQ(full_width.disk.files["out/box-kn.csv"], ascii.disk.files["out/box-kn.csv"]);
}

// A file saved through the Windows dialog carries its whole path in its
// name record: the curves and the tables show the file's own name only.
TEST(HullstatStability, TheFilesShowTheOwnNameWithoutFolders) {
  Session r;
  const std::string file = box();
  r.disk.files["/home/hanako/box.OFF"] = "\"C:\\Users\\taro\\box.OFF\"" + file.substr(file.find('\n'));
  ASSERT_EQ(r({"/home/hanako/box.OFF", "--draught", "0.5", "--kg", "0.6"}), 0) << r.term.err;
  ASSERT_EQ(r.disk.files.size(), 11u);
  for (const auto& [name, out] : r.disk.files) {
    if (name == "/home/hanako/box.OFF") continue;
    SCOPED_TRACE(name);
    for (const char* folder : {"taro", "Users", "hanako", "home"}) EXPECT_EQ(out.find(folder), std::string::npos) << folder;
  }
  EXPECT_NE(r.disk.files["/home/hanako/box-hydro.svg"].find("<title>排水量等曲線図 box.OFF</title>"), std::string::npos);
  EXPECT_NE(r.disk.files["/home/hanako/box-gz.svg"].find("<title>復原てこ曲線 box.OFF</title>"), std::string::npos);
  EXPECT_NE(r.disk.files["/home/hanako/box-stability.svg"].find("<title>復原性計算書 box.OFF</title>"), std::string::npos);
}

TEST(HullstatStability, TheCrossCurvesAtTheTablesDisplacementsAndTheLeversOfKg) {
  Session r;
  r.disk.files["out/box.OFF"] = box();
  ASSERT_EQ(r({"out/box.OFF", "--draught", "0.5", "--kg", "0.6"}), 0) << r.term.err;

  const std::vector<std::string> kn = lines(r.disk.files["out/box-kn.csv"]);
  ASSERT_EQ(kn.size(), 101u);
  EXPECT_EQ(kn[0], "volume_m3,displacement_t,heel_deg,kn_m");
  // The first displacement's heels, then the next displacement's: the box
  // at 0.05 m has its bilge out by 10 degrees already.
  EXPECT_EQ(kn[1], "1,1.025,0,0");
  EXPECT_EQ(kn[2].substr(0, kn[2].rfind(',')), "1,1.025,10");
  EXPECT_EQ(kn[11], "2,2.05,0,0");
  // At 0.5 m and 10 degrees, wall-sided: sin φ (KB + BM (1 + tan² φ / 2)).
  EXPECT_EQ(kn[92].substr(0, kn[92].rfind(',')), "10,10.25,10");
  EXPECT_NEAR(std::stod(kn[92].substr(kn[92].rfind(',') + 1)), 0.1609771, 1e-5);

  const std::vector<std::string> gz = lines(r.disk.files["out/box-gz.csv"]);
  ASSERT_EQ(gz.size(), 11u);
  EXPECT_EQ(gz[0], "heel_deg,gz_m");
  EXPECT_EQ(gz[1], "0,0");
  EXPECT_EQ(gz[2].substr(0, 3), "10,");
  EXPECT_NEAR(std::stod(gz[2].substr(3)), 0.1609771 - 0.6 * 0.173648, 1e-5);
  EXPECT_EQ(r.disk.files["out/box-gz.svg"].rfind("<?xml", 0), 0u);

  const std::string screen = r.rt.screen().text();
  const size_t from = screen.find("喫水 0.5 m、重心高さ KG");
  ASSERT_NE(from, std::string::npos) << screen;
  const std::vector<std::string> shown = lines(screen.substr(from));
  ASSERT_EQ(shown.size(), 22u) << screen;
  EXPECT_EQ(shown[0], "喫水 0.5 m、重心高さ KG 0.6 m の復原性 (縦傾斜なしのまま横に傾けて計算)");
  EXPECT_EQ(shown[1], "GM = KMt - KG              : 0.31666666 m");
  EXPECT_EQ(shown[3], "一般復原性基準 (IS コード 2008、浸水角は 40度とする)");
  EXPECT_EQ(shown[4], "これらは実物大の船のための基準で、模型の値には当てはまりません");
  const char* names[] = {
      "GZ 曲線下の面積 0～30度    : ", "GZ 曲線下の面積 0～40度    : ", "GZ 曲線下の面積 30～40度   : ",
      "30度以上での最大の GZ      : ", "最大の GZ の横傾斜角       : ", "初期の GM                  : "};
  // Past the deck edge's immersion at 26.6 degrees the lever grows more
  // slowly than the wall-sided formula: the areas fall short, its largest
  // lies beyond 30 degrees.
  const char* ends[] = {" m・rad (0.055 以上) 不合格", " m・rad (0.09 以上) 不合格", " m・rad (0.03 以上) 合格",
                        " m (0.2 以上) 合格",          " 度 (25 以上) 合格",         " m (0.15 以上) 合格"};
  for (size_t k = 0; k < 6; ++k) {
    const std::string& line = shown[5 + k];
    EXPECT_EQ(line.rfind(names[k], 0), 0u) << line;
    EXPECT_EQ(line.substr(line.size() - std::string(ends[k]).size()), ends[k]) << line;
  }
  EXPECT_EQ(shown[2], "最大の GZ                  : 0.21445255 m (横傾斜 35.7度)");
  // Every file is saved together once the run has all of them.
  const char* saved[] = {"out/box-hydro.csv", "out/box-hydro.svg",   "out/box-kn.csv",      "out/box-gz.csv",
                         "out/box-gz.svg",    "out/box-stability.svg", "out/box-sac.csv",   "out/box-sac.svg",
                         "out/box-bonjean.csv", "out/box-bonjean.svg"};
  for (size_t k = 0; k < std::size(saved); ++k) EXPECT_EQ(shown[12 + k], std::string(saved[k]) + "をセーブしました");
}

TEST(HullstatStability, WithoutKgOnlyTheCrossCurvesAndAFinerStepGivesMoreHeels) {
  Session r;
  r.disk.files["box.OFF"] = box();
  ASSERT_EQ(r({"box.OFF", "--draught", "0.5", "--heel-step", "2.5"}), 0) << r.term.err;
  const std::vector<std::string> kn = lines(r.disk.files["box-kn.csv"]);
  ASSERT_EQ(kn.size(), 1 + 10 * 37u);
  EXPECT_EQ(kn[2].substr(0, kn[2].rfind(',')), "1,1.025,2.5");
  EXPECT_EQ(kn[37].substr(0, kn[37].rfind(',')), "1,1.025,90");
  EXPECT_EQ(r.disk.files.count("box-gz.csv"), 0u);
  EXPECT_EQ(r.disk.files.count("box-gz.svg"), 0u);
  EXPECT_EQ(r.rt.screen().text().find("復原性"), std::string::npos);
  EXPECT_NE(r.rt.screen().text().find("box-kn.csvをセーブしました\n"), std::string::npos);
}

TEST(HullstatStability, BadStabilityInputEndsWithTheErrorBoxAndWritesNothing) {
  const struct {
    const char* name;
    std::vector<std::string_view> args;
    std::string contents;
    std::string box;
  } cases[] = {
      {"KG at the depth",
       {"box.OFF", "--draught", "0.5", "--kg", "1"},
       box(),
       "重心高さ KG 1 m では復原性を計算できません: 0 より大きく、深さ 1 m 未満の KG を指定してください"},
      {"KG above the depth",
       {"box.OFF", "--draught", "0.5", "--kg", "3.5"},
       box(),
       "重心高さ KG 3.5 m では復原性を計算できません: 0 より大きく、深さ 1 m 未満の KG を指定してください"},
      {"KG at the keel",
       {"box.OFF", "--draught", "0.5", "--kg", "0"},
       box(),
       "重心高さ KG 0 m では復原性を計算できません: 0 より大きく、深さ 1 m 未満の KG を指定してください"},
      {"KG that is no number",
       {"box.OFF", "--draught", "0.5", "--kg", "0.4m"},
       box(),
       "--kg: 数値として読めない項目 \"0.4m\""},
      {"a step that does not go into 90",
       {"box.OFF", "--draught", "0.5", "--heel-step", "7"},
       box(),
       "--heel-step 7: 横傾斜角の刻みは、90 を割り切る 0.5 から 10 までの度数 (10、5、2、1、0.5 など) で指定してください"},
      {"a step that goes into 90 only as a float",
       {"box.OFF", "--draught", "0.5", "--heel-step", "3.0000001"},
       box(),
       "--heel-step 3.0000001: 横傾斜角の刻みは、90 を割り切る 0.5 から 10 までの度数 (10、5、2、1、0.5 など) で指定してください"},
      {"a tenth of a degree, finer than the finest step",
       {"box.OFF", "--draught", "0.5", "--heel-step", "0.1"},
       box(),
       "--heel-step 0.1: 横傾斜角の刻みは、90 を割り切る 0.5 から 10 までの度数 (10、5、2、1、0.5 など) で指定してください"},
      {"a step finer than a tenth of a degree",
       {"box.OFF", "--draught", "0.5", "--heel-step", "0.05"},
       box(),
       "--heel-step 0.05: 横傾斜角の刻みは、90 を割り切る 0.5 から 10 までの度数 (10、5、2、1、0.5 など) で指定してください"},
      {"a step of zero",
       {"box.OFF", "--draught", "0.5", "--heel-step", "0"},
       box(),
       "--heel-step 0: 横傾斜角の刻みは、90 を割り切る 0.5 から 10 までの度数 (10、5、2、1、0.5 など) で指定してください"},
      {"a step that is no number",
       {"box.OFF", "--draught", "0.5", "--heel-step", "five"},
       box(),
       "--heel-step five: 横傾斜角の刻みは、90 を割り切る 0.5 から 10 までの度数 (10、5、2、1、0.5 など) で指定してください"},
      {"a section open at its end",
       {"box.OFF", "--draught", "0.5"},
       box("3,\"Q\"\n0 0\n1 1\n0.8 0.9\n"),
       "box.OFF: 断面 3 (断面位置 0) は最も高い点 (高さ 1 m) で終わらず、高さ 0.8 m の端で開いています: "
       "端から中心線への甲板では閉じられないため、傾いた断面を計算できません"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Session r;
    r.disk.files["box.OFF"] = c.contents;
    EXPECT_EQ(r(c.args), 2);
    const std::string& err = r.term.err;
    EXPECT_NE(err.find("続行不可能なエラーが発生しました hullstat ["), std::string::npos) << err;
    EXPECT_NE(err.find("]\n" + c.box + "\n"), std::string::npos) << err;
    EXPECT_EQ(r.disk.files.size(), 1u);
  }
}


// A loading condition: --lcg with --kg. G 0.2 m aft of amidships trims the
// box by the stern upright, t = Δx · L / (BMl + KB − KG) (small, of a box:
// GMl = 16.92 − 0.6); the table of levers and the cross curves add the trim
// at each heel, and the console gives the draughts at both ends.
TEST(HullstatStability, ALoadingConditionFloatsAtFreeTrim) {
  Session r;
  r.disk.files["out/box.OFF"] = box();
  ASSERT_EQ(r({"out/box.OFF", "--draught", "0.5", "--kg", "0.6", "--lcg", "4.8"}), 0) << r.term.err;
  const std::vector<std::string> gz = lines(r.disk.files["out/box-gz.csv"]);
  ASSERT_EQ(gz.size(), 11u);
  EXPECT_EQ(gz[0], "heel_deg,gz_m,trim_m");
  EXPECT_EQ(gz[1].substr(0, 4), "0,0,");
  const double upright_trim = std::stod(gz[1].substr(4));
  EXPECT_NEAR(upright_trim, 0.2 * 10 / (16.916666 - 0.6), 2e-3);
  EXPECT_EQ(lines(r.disk.files["out/box-kn.csv"])[0], "volume_m3,displacement_t,heel_deg,kn_m,trim_m");

  const std::string& out = r.term.out;
  for (const char* shown : {"喫水 0.5 m の排水量、重心高さ KG 0.6 m、重心前後位置 LCG 4.8 m の復原性\n"
                            "(自由トリム: 各横傾斜角で、浮心が重心の鉛直線上にくるトリムで計算)\n"
                            "釣り合いの喫水 船尾        : ",
                            "               中央        : 0.5 m\n", "               船首        : ",
                            "トリム (船尾が深いとき正)  : "})
    EXPECT_NE(out.find(shown), std::string::npos) << shown << "\n" << out;

  // Refused before anything is written: an LCG without KG, or off the hull.
  const struct {
    std::vector<std::string_view> args;
    const char* error;
  } refused[] = {
      {{"out/box.OFF", "--draught", "0.5", "--lcg", "4.8"}, "--lcg には重心高さ --kg も指定してください"},
      {{"out/box.OFF", "--draught", "0.5", "--kg", "0.6", "--lcg", "11"}, "重心前後位置 LCG 11 m は使えません"},
      {{"out/box.OFF", "--draught", "0.5", "--trim", "1.2"}, "トリム 1.2 m では、中央の喫水 0.5 m に対して端の喫水が 1.1 m"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.error);
    Session bad;
    bad.disk.files["out/box.OFF"] = box();
    EXPECT_EQ(bad(c.args), 2);
    EXPECT_NE(bad.term.err.find(c.error), std::string::npos) << bad.term.err;
    EXPECT_EQ(bad.disk.files.count("out/box-hydro.csv"), 0u);
  }
}

// --trim M: the table at that trim, the draught at amidships, and the
// console says so; the levers keep that trim as the hull heels.
TEST(HullstatStability, ATrimForTheTableAndTheLevers) {
  Session r;
  r.disk.files["out/box.OFF"] = box();
  ASSERT_EQ(r({"out/box.OFF", "--draught", "0.5", "--trim", "0.2", "--kg", "0.6"}), 0) << r.term.err;
  const std::string& out = r.term.out;
  EXPECT_NE(out.find("トリム 0.2 m (船尾が深い向きを正、喫水は中央で)\n排水容積             : 10 m3\n"), std::string::npos) << out;
  // LCB aft of amidships by t L / 12 T.
  EXPECT_NE(out.find("浮心位置 中央から    : -0.33333"), std::string::npos) << out;
  EXPECT_NE(out.find("の復原性 (トリムを保ったまま横に傾けて計算。--lcg で自由トリム)"), std::string::npos) << out;
  EXPECT_EQ(lines(r.disk.files["out/box-gz.csv"])[0], "heel_deg,gz_m");
}

// The flooding angle, given or from an opening: the box's deck edge
// (x, 1, 1) at 0.5 m goes under at tan θ = 0.5, 26.57°. The smaller of the
// two holds, the console says which and where from, the areas stop there
// and the picture of the levers marks it.
TEST(HullstatStability, TheFloodingAngleStopsTheAreasAndIsNamed) {
  const struct {
    std::vector<std::string_view> flooding;
    std::vector<std::string> shown;
    std::optional<double> angle;  // as the picture marks it
  } cases[] = {
      {{"--flood-angle", "35"},
       {"一般復原性基準 (IS コード 2008、浸水角 θf 35度: --flood-angle で指定)\n",
        "GZ 曲線下の面積 0～浸水角  : ", "GZ 曲線下の面積 30～浸水角 : "},
       35},
      {{"--flood-point", "2,1,1"},
       {"浸水口 (2, 1, 1) m が水面に達する横傾斜角 : 26.5650", "(IS コード 2008、浸水角 θf 26.5650",
        "度: 浸水口から)\n浸水角が 30度より小さいため、30度から浸水角までの面積は 0 として判定します\n",
        "GZ 曲線下の面積 30～浸水角 : 0 m・rad (0.03 以上) 不合格\n"},
       26.56505},
      {{"--flood-point", "２，１，１", "--flood-angle", "30"},
       {"浸水口 (2, 1, 1) m が水面に達する横傾斜角 : 26.5650", "度: 浸水口から、小さいほう)\n"},
       26.56505},
      {{"--flood-point", "8, 1, 1", "--flood-angle", "20"},
       {"浸水角 θf 20度: --flood-angle で指定、小さいほう)\n", "GZ 曲線下の面積 0～浸水角  : "},
       20},
      {{"--flood-point", "5,0,1"},
       {"浸水口 (5, 0, 1) m は 90度まで水面に達しません\n一般復原性基準 (IS コード 2008、浸水角は 40度とする)\n",
        "GZ 曲線下の面積 0～40度    : "},
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.flooding[1]));
    Session r;
    r.disk.files["out/box.OFF"] = box();
    std::vector<std::string_view> args = {"out/box.OFF", "--draught", "0.5", "--kg", "0.6"};
    args.insert(args.end(), c.flooding.begin(), c.flooding.end());
    ASSERT_EQ(r(args), 0) << r.term.err;
    for (const std::string& shown : c.shown) EXPECT_NE(r.term.out.find(shown), std::string::npos) << shown << "\n" << r.term.out;
    const std::string& svg = r.disk.files["out/box-gz.svg"];
    const size_t mark = svg.find("<g class=\"flooding\"");
    ASSERT_EQ(mark != std::string::npos, c.angle.has_value()) << svg;
    if (!c.angle) continue;
    const size_t x1 = svg.find("x1=\"", mark) + 4;
    EXPECT_NEAR(std::stod(svg.substr(x1)), 80 + 600 * *c.angle / 90, 0.01);
  }
}

TEST(HullstatStability, BadFloodingInputIsRefusedBeforeAnythingIsWritten) {
  const struct {
    std::vector<std::string_view> args;
    const char* error;
  } refused[] = {
      {{"--flood-angle", "30"}, "--flood-angle には重心高さ --kg も指定してください"},
      {{"--flood-point", "5,1,1"}, "--flood-point には重心高さ --kg も指定してください"},
      {{"--kg", "0.6", "--flood-angle", "0"}, "浸水角 0度は使えません: 0 より大きく 90 以下の度数を指定してください"},
      {{"--kg", "0.6", "--flood-angle", "91"}, "浸水角 91度は使えません"},
      {{"--kg", "0.6", "--flood-angle", "30deg"}, "--flood-angle: 数値として読めない項目 \"30deg\""},
      {{"--kg", "0.6", "--flood-point", "5,1"},
       "--flood-point 5,1: 浸水口の位置は X,Y,Z (m、断面位置 0 からの前後位置、半幅、船底からの高さ) の3つの数値で指定してください"},
      {{"--kg", "0.6", "--flood-point", "5,1,1m"}, "--flood-point: 数値として読めない項目 \"1m\": 浸水口の位置は"},
      {{"--kg", "0.6", "--flood-point", "11,1,1"},
       "浸水口の位置 11,1,1 は使えません: X は断面のある 0 m から 10 m まで、Y (半幅) は 0 以上にしてください"},
      {{"--kg", "0.6", "--flood-point", "5,-1,1"}, "浸水口の位置 5,-1,1 は使えません"},
      {{"--kg", "0.6", "--flood-point", "5,1,0.4"}, "box.OFF: 浸水口 (断面位置 0 から 5 m、半幅 1 m、高さ 0.4 m) は直立で水面下にあります"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.error);
    Session bad;
    bad.disk.files["out/box.OFF"] = box();
    std::vector<std::string_view> args = {"out/box.OFF", "--draught", "0.5"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(bad(args), 2);
    EXPECT_NE(bad.term.err.find(c.error), std::string::npos) << bad.term.err;
    EXPECT_EQ(bad.disk.files.size(), 1u);
  }
}

// The report page carries the loading condition as it floats: at free
// trim the equilibrium draughts and trim, not the table's even keel, and
// the flooding angle of the opening, each to four significant digits.
TEST(HullstatStability, TheReportPageGivesTheConditionAsItFloats) {
  Session r;
  r.disk.files["box.OFF"] = box();
  ASSERT_EQ(r({"box.OFF", "--draught", "0.5", "--kg", "0.6", "--lcg", "4.8", "--flood-point", "2,1,1"}), 0) << r.term.err;
  const std::string& page = r.disk.files["box-stability.svg"];
  std::map<std::string, std::string> shown;
  const std::regex entry("<text [^>]*text-anchor=\"start\">([^<]*)</text>\n<text [^>]*class=\"value\">([^<]*)</text>");
  for (auto e = std::sregex_iterator(page.begin(), page.end(), entry); e != std::sregex_iterator(); ++e)
    shown[(*e)[1]] = (*e)[2];
  const std::pair<const char*, const char*> want[] = {
      {"排水量 Δ", "10.25"},      {"喫水 船尾", "0.5613"},          {"喫水 中央", "0.5"},
      {"喫水 船首", "0.4387"},    {"トリム (船尾が深いとき正)", "0.1226"}, {"重心高さ KG", "0.6"},
      {"重心前後位置 LCG", "4.8"}, {"GM = KMt − KG", "0.3179"},     {"浸水角 θf", "24.85"},
  };
  for (const auto& [label, value] : want) EXPECT_EQ(shown[label], value) << label;
  // The console says the same, to every digit.
  for (const char* line : {"釣り合いの喫水 船尾        : 0.5612823 m", "浸水口 (2, 1, 1) m が水面に達する横傾斜角 : 24.845829度"})
    EXPECT_NE(r.term.out.find(line), std::string::npos) << line;
  EXPECT_NE(page.find(">GZ 曲線下の面積 30～浸水角</text>"), std::string::npos);
  EXPECT_NE(page.find(">不合格</text>"), std::string::npos);
}

}  // namespace
}  // namespace hullstat
