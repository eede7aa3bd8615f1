#include "hullstat/driver.h"
#include "hullstat/options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "runtime/testkit/testing.h"

namespace hullstat {
namespace {

const std::string kBoxSection = "3,\"Q\"\n0 0\n0 1\n1 1\n";
const std::string kFlatSection = "3,\"Q\"\n0 0\n0 0\n1 0\n";

// A box barge 10 m long, 2 m broad and 1 m deep: these sections at stations
// 10, 5 and 0.
std::string box(const std::string& dims = "10,10,2,1,1", const std::string& section = kBoxSection,
                const std::string& last = kBoxSection) {
  return "\"box.OFF\"\n" + dims + "\n3\n10\n" + section + "5\n" + section + "0\n" + last;
}

struct Session : rt::InMemoryRun {
  explicit Session(std::deque<std::string> answers = {}) : InMemoryRun("hullstat", {.answers = std::move(answers)}) {}
  int operator()(const std::vector<std::string_view>& args) { return run(rt, parse_options(args)); }
};

const char kParticulars[] =
    "喫水 0.5 m の排水量等 (高さは船底から、前後位置は断面位置 0 から、海水 1.025 t/m³)\n"
    "排水容積             : 10 m3\n"
    "排水量 (海水)        : 10.25 t\n"
    "排水量 (淡水)        : 10 t\n"
    "水線面積             : 20 m2\n"
    "浮心前後位置 LCB     : 5 m\n"
    "浮面心前後位置 LCF   : 5 m\n"
    "浮心高さ KB          : 0.25 m\n"
    "横メタセンタ半径 BMt : 0.6666667 m\n"
    "縦メタセンタ半径 BMl : 16.666666 m\n"
    "横メタセンタ高さ KMt : 0.9166667 m\n"
    "水線長 Lwl           : 10 m\n"
    "水線幅 Bwl           : 2 m\n"
    "方形係数 Cb          : 1\n"
    "中央横断面係数 Cm    : 1\n"
    "柱形係数 Cp          : 1\n"
    "水線面積係数 Cwp     : 1\n"
    "浸水表面積           : 30 m2\n"
    "毎cm排水トン数 TPC   : 0.205 t/cm\n"
    "毎cmトリムモーメント : 0.17083333 t·m\n"
    "縦メタセンタ高さ KMl : 16.916666 m\n"
    "浮心位置 中央から    : 0 m\n"
    "浮面心位置 中央から  : 0 m\n";

TEST(Hullstat, ComputesTheFileNamedOnTheCommandLineAndWritesBesideIt) {
  Session r;
  r.disk.files["out/box.OFF"] = box();
  EXPECT_EQ(r({"out/box.OFF", "--draught", "0.5"}), 0) << r.term.err;
  EXPECT_EQ(r.term.out, std::string("out/box.OFF\n断面数 : 3  点数 : 9\n") + kParticulars +
                           "\nout/box-hydro.csvをセーブしました\nout/box-hydro.svgをセーブしました\n"
                           "out/box-kn.csvをセーブしました\nout/box-sac.csvをセーブしました\n"
                           "out/box-sac.svgをセーブしました\nout/box-bonjean.csvをセーブしました\n"
                           "out/box-bonjean.svgをセーブしました\n");
  // A row a tenth of the draught: the box's volume and wetted surface grow
  // with it, its BMt falls as B²/12T.
  const std::string& csv = r.disk.files["out/box-hydro.csv"];
  EXPECT_EQ(csv,
            "draught_m,volume_m3,displacement_t,displacement_fw_t,waterplane_area_m2,lcb_m,lcf_m,kb_m,bmt_m,bml_m,"
            "kmt_m,lwl_m,bwl_m,cb,cm,cp,cwp,wetted_surface_m2,tpc_t_per_cm,mct1cm_t_m,kml_m,lcb_from_mid_m,"
            "lcf_from_mid_m\n"
            "0.05,1,1.025,1,20,5,5,0.025,6.6666665,166.66667,6.6916666,10,2,1,1,1,1,21,0.205,0.17083333,166.69167,0,0\n"
            "0.1,2,2.05,2,20,5,5,0.05,3.3333333,83.333336,3.3833334,10,2,1,1,1,1,22,0.205,0.17083333,83.38333,0,0\n"
            "0.15,3,3.075,3,20,5,5,0.075,2.2222223,55.555557,2.2972221,10,2,1,1,1,1,23,0.205,0.17083333,55.630554,0,0\n"
            "0.2,4,4.1,4,20,5,5,0.1,1.6666666,41.666668,1.7666667,10,2,1,1,1,1,24,0.205,0.17083333,41.766666,0,0\n"
            "0.25,5,5.125,5,20,5,5,0.125,1.3333334,33.333332,1.4583334,10,2,1,1,1,1,25,0.205,0.17083333,33.458332,0,0\n"
            "0.3,6,6.15,6,20,5,5,0.15,1.1111112,27.777779,1.2611111,10,2,1,1,1,1,26,0.205,0.17083333,27.927778,0,0\n"
            "0.35,7,7.175,7,20,5,5,0.175,0.95238096,23.809525,1.127381,10,2,1,1,1,1,27,0.205,0.17083333,23.984524,0,0\n"
            "0.4,8,8.2,8,20,5,5,0.2,0.8333333,20.833334,1.0333333,10,2,1,1,1,1,28,0.205,0.17083333,21.033333,0,0\n"
            "0.45,9,9.225,9,20,5,5,0.225,0.7407407,18.518518,0.96574074,10,2,1,1,1,1,29,0.205,0.17083333,18.743519,0,0\n"
            "0.5,10,10.25,10,20,5,5,0.25,0.6666667,16.666666,0.9166667,10,2,1,1,1,1,30,0.205,0.17083333,16.916666,0,0\n");
  EXPECT_EQ(r.disk.files["out/box-hydro.svg"].rfind("<?xml", 0), 0u);
  EXPECT_EQ(r.term.err, "");
}

// The tenths of 0.2 m as written, not those of the float nearest 0.2 (whose
// third reads 0.060000002).
TEST(Hullstat, TheDraughtsAreTheTenthsOfTheDraughtAsWritten) {
  Session r;
  r.disk.files["box.OFF"] = box();
  ASSERT_EQ(r({"box.OFF", "--draught", "0.2"}), 0) << r.term.err;
  std::istringstream csv(r.disk.files["box-hydro.csv"]);
  std::string line, draughts;
  std::getline(csv, line);
  while (std::getline(csv, line)) draughts += line.substr(0, line.find(',')) + " ";
  EXPECT_EQ(draughts, "0.02 0.04 0.06 0.08 0.1 0.12 0.14 0.16 0.18 0.2 ");

  // At its top, the box of 0.7 m (the float below 0.7) has its deck as its
  // waterplane, not under water.
  Session top;
  const std::string section = "3,\"Q\"\n0 0\n0 1\n0.7 1\n";
  top.disk.files["box.OFF"] = box("10,10,2,0.7,0.7", section, section);
  ASSERT_EQ(top({"box.OFF", "--draught", "0.7"}), 0) << top.term.err;
  EXPECT_NE(top.rt.screen().text().find("水線面積係数 Cwp     : 1\n"), std::string::npos);
}

// A box with a fin of no breadth 0.5 m below it, from a baseline at the
// box's bottom: the draught is asked for and measured from there, and the
// particulars are the box's but for the fin's wetted sides.
TEST(Hullstat, TheBaselineIsWhatTheDraughtIsMeasuredFrom) {
  const std::string fin = "4,\"Q\"\n-0.5 0\n0 0\n0 1\n1 1\n";
  Session r({"0.5"});
  r.disk.files["fin.OFF"] = box("10,10,2,1.5,1", fin, fin);
  ASSERT_EQ(r({"fin.OFF", "--base", "0.5"}), 0) << r.term.err;
  const std::string& screen = r.term.out;
  EXPECT_NE(screen.find("基線から測った喫水は何mですか？ (深さ 1 m まで) 0.5\n喫水 0.5 m の排水量等 (高さは基線から、"),
            std::string::npos) << screen;
  for (const char* line : {"排水容積             : 10 m3\n", "浮心高さ KB          : 0.25 m\n", "方形係数 Cb          : 1\n"})
    EXPECT_NE(screen.find(line), std::string::npos) << line;

  const struct {
    const char* base;
    const char* error;
  } refused[] = {
      {"x", "--base: 数値として読めない項目 \"x\""},
      {"-1", "基線の高さ -1 m は使えません: 最も低い点から測って 0 以上、すべての断面が届く 1.5 m 未満の高さを指定してください"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.base);
    Session bad;
    bad.disk.files["fin.OFF"] = box("10,10,2,1.5,1", fin, fin);
    EXPECT_EQ(bad({"fin.OFF", "--base", c.base, "--draught", "0.5"}), 2);
    EXPECT_NE(bad.term.err.find(c.error), std::string::npos) << bad.term.err;
    EXPECT_EQ(bad.disk.files.count("fin-hydro.csv"), 0u);
  }
}

// A fin 0.2 m broad and 0.5 m deep under the box, below the baseline: at
// the table's shallow draughts it outweighs the box, Cb = 1 + 0.05 / T
// exceeds 1, and the run goes on and says why.
TEST(Hullstat, AVolumeBelowTheBaselineGivesATableWithCoefficientsAboveOne) {
  const std::string fin = "5,\"Q\"\n-0.5 0\n-0.5 0.1\n0 0.1\n0 1\n1 1\n";
  Session r;
  r.disk.files["fin.OFF"] = box("10,10,2,1.5,1", fin, fin);
  ASSERT_EQ(r({"fin.OFF", "--base", "0.5", "--draught", "0.5"}), 0) << r.term.err;
  EXPECT_NE(r.term.out.find("係数 Cb は喫水 0.5 m まで、Cm は喫水 0.5 m までの行で 1 を超えます: "
                            "基線より下の容積 (ドーム、フィン、スケグなど) も排水容積に数えるため\n"),
            std::string::npos)
      << r.term.out;
  std::istringstream csv(r.disk.files["fin-hydro.csv"]);
  std::string line;
  std::getline(csv, line);
  ASSERT_EQ(line.find("draught_m,volume_m3,"), 0u);
  ASSERT_NE(line.find(",cb,"), std::string::npos);
  const size_t cb_column = size_t(std::count(line.begin(), line.begin() + long(line.find(",cb,")), ',') + 1);
  int rows = 0;
  while (std::getline(csv, line)) {
    std::vector<double> values;
    std::istringstream fields(line);
    for (std::string field; std::getline(fields, field, ',');) values.push_back(std::stod(field));
    const double T = values[0];
    SCOPED_TRACE(T);
    EXPECT_NEAR(values[1], 10 * (2 * T + 0.1), 1e-5);
    EXPECT_NEAR(values[cb_column], 1 + 0.05 / T, 1e-6);
    ++rows;
  }
  EXPECT_EQ(rows, 10);
}

TEST(Hullstat, AsksForTheFileAndTheDraughtWhenTheCommandLineDoesNot) {
  Session r({"box.OFF", "0.5"});
  r.disk.files["box.OFF"] = box();
  EXPECT_EQ(r({}), 0) << r.term.err;
  EXPECT_NE(r.term.out.find("【ファイルのオープン】 データファイル(*.OFF);そのほか(*.*)\n開くファイル [*.OFF]: box.OFF\n"),
            std::string::npos);
  EXPECT_NE(r.term.out.find("断面数 : 3  点数 : 9\n船底から測った喫水は何mですか？ (深さ 1 m まで) 0.5\n" +
                                      std::string(kParticulars)),
            std::string::npos);
  EXPECT_EQ(r.disk.files.count("box-hydro.csv"), 1u);
  EXPECT_EQ(r.disk.files.count("box-hydro.svg"), 1u);

  Session cancelled({""});
  cancelled.disk.files["box.OFF"] = box();
  EXPECT_EQ(cancelled({"--draught", "0.5"}), 1);
  EXPECT_EQ(cancelled.rt.screen().text(), "ファイル名が入力されていません\n");
  EXPECT_EQ(cancelled.disk.files.size(), 1u);
}

TEST(Hullstat, BadInputEndsWithTheErrorBoxAndWritesNothing) {
  const std::string one_point = box("10,10,2,1,1", kBoxSection, "1,\"Q\"\n0 0\n");
  struct Case {
    const char* name;
    std::vector<std::string_view> args;
    std::string contents;  // of box.OFF
    std::deque<std::string> answers;
    std::string box;
  } cases[] = {
      {"a point list", {"box.OFF", "--draught", "0.5"}, "1,2,3\n4,5,6\n", {},
       "[2行]\nbox.OFF 1行目: 断面オフセットファイルではありません (1行目が二重引用符で囲まれたファイル名ではなく、"
       "CSVのような数値や項目の並びです: 点リストは hullsect で断面オフセットファイルにしてください)"},
      {"no such file", {"hull.OFF", "--draught", "0.5"}, box(), {},
       "[2行]\nファイルを開けません: hull.OFF (ファイルがありません)"},
      {"a section of one point", {"box.OFF", "--draught", "0.5"}, one_point, {},
       "[2行]\nbox.OFF: 断面 3 (断面位置 0) の点が1点しかありません: 断面の形には2点以上が要ります"},
      {"one section", {"box.OFF", "--draught", "0.5"}, "\"box.OFF\"\n10,10,2,1,1\n1\n5\n2,\"Q\"\n0 0\n1 1\n", {},
       "[2行]\nbox.OFF: 断面が1つしかありません: 長さ方向に積分するには2つ以上の断面が要ります"},
      {"no length", {"box.OFF", "--draught", "0.5"}, box("0,0,2,1,1"), {},
       "[2行]\nbox.OFF: 垂線間長が 0 m で、断面の前後位置が決まりません"},
      {"a draught of zero", {"box.OFF", "--draught", "0"}, box(), {},
       "[3行]\n喫水 0 m は計算できません: 0 より大きく、深さ 1 m 以下の喫水を指定してください"},
      {"a draught below the keel", {"box.OFF", "--draught", "-0.2"}, box(), {},
       "[3行]\n喫水 -0.2 m は計算できません: 0 より大きく、深さ 1 m 以下の喫水を指定してください"},
      {"a draught above the depth", {"box.OFF", "--draught", "1.01"}, box(), {},
       "[3行]\n喫水 1.01 m は計算できません: 0 より大きく、深さ 1 m 以下の喫水を指定してください"},
      {"a draught above the top of a section", {"box.OFF", "--draught", "0.9"},
       box("10,10,2,1,1", kBoxSection, "3,\"Q\"\n0 0\n0 1\n0.8 1\n"), {},
       "[3行]\n喫水 0.9 m は断面 3 (断面位置 0) の上端より上です: すべての断面が届く喫水は 0.8 m までです"},
      {"a draught too small for the file", {"box.OFF", "--draught", "1e-9"}, box(), {},
       "[3行]\n喫水 1e-09 m は、高さの刻みが 1.1920929e-07 m のこのファイルには小さすぎます: 1.1920929e-06 m "
       "以上の喫水を指定してください"},
      {"a density in kg/m3", {"box.OFF", "--draught", "0.5", "--density", "1025"}, box(), {},
       "[3行]\n海水の密度 1025 t/m³ は使えません: 0.5 から 2 までの、t/m³ の値を指定してください (1025 kg/m³ は "
       "1.025)"},
      {"a density of zero", {"box.OFF", "--density", "0"}, box(), {"0.5"},
       "[3行]\n海水の密度 0 t/m³ は使えません: 0.5 から 2 までの、t/m³ の値を指定してください (1025 kg/m³ は 1.025)"},
      {"a density too small to be a liquid's", {"box.OFF", "--draught", "0.5", "--density", "1e-40"}, box(), {},
       "[3行]\n海水の密度 1e-40 t/m³ は使えません: 0.5 から 2 までの、t/m³ の値を指定してください (1025 kg/m³ は 1.025)"},
      {"a density that is no number", {"box.OFF", "--draught", "0.5", "--density", "1.0t"}, box(), {},
       "[3行]\n--density: 数値として読めない項目 \"1.0t\""},
      {"a draught that is no number", {"box.OFF", "--draught", "0.5m"}, box(), {},
       "[3行]\n--draught: 数値として読めない項目 \"0.5m\""},
      {"no answer to the prompt", {"box.OFF"}, box(), {}, "[3行]\n入力が終わったため、答えを読めません"},
      {"a hull without breadth", {"box.OFF", "--draught", "0.5"},
       box("10,10,2,1,1", kFlatSection, kFlatSection), {},
       "[5行]\nbox.OFF: 喫水 0.05 m の水面下に、排水量を計算できるだけの断面がありません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session r(c.answers);
    r.disk.files["box.OFF"] = c.contents;
    EXPECT_EQ(r(c.args), 2);
    EXPECT_EQ(r.term.err, "続行不可能なエラーが発生しました hullstat " + c.box + "\n");
    EXPECT_EQ(r.disk.files.size(), 1u);
  }
}

// The displacements, TPC and MCT in sea water of the density given; the
// fresh-water column stays at 1.000.
TEST(Hullstat, TheSeaWatersDensityIsGivenOnTheCommandLine) {
  Session r;
  r.disk.files["box.OFF"] = box();
  ASSERT_EQ(r({"box.OFF", "--draught", "0.5", "--density", "1.01"}), 0) << r.term.err;
  EXPECT_NE(r.term.out.find("喫水 0.5 m の排水量等 (高さは船底から、前後位置は断面位置 0 から、海水 1.01 t/m³)\n"),
            std::string::npos);
  EXPECT_NE(r.term.out.find("排水量 (海水)        : 10.1 t\n排水量 (淡水)        : 10 t\n"), std::string::npos);
  const std::string& csv = r.disk.files["box-hydro.csv"];
  EXPECT_NE(csv.find("\n0.5,10,10.1,10,20,5,5,0.25,0.6666667,16.666666,0.9166667,10,2,1,1,1,1,30,0.202,0.16833334,"),
            std::string::npos)
      << csv;
  EXPECT_NE(r.disk.files["box-hydro.svg"].find("海水 1.01 t/m³"), std::string::npos);
}

// At the prompt a draught that cannot be taken is asked for again, with the
// reason; the range the prompt gives is the lowest top of the sections when
// one ends below the depth.
TEST(Hullstat, ThePromptSaysWhyItAsksAgain) {
  Session r({"0.5m", "", "1.2", "0.9", "0", "0.8"});
  r.disk.files["box.OFF"] = box("10,10,2,1,1", kBoxSection, "3,\"Q\"\n0 0\n0 1\n0.8 1\n");
  ASSERT_EQ(r({"box.OFF"}), 0) << r.term.err;
  const std::string q = "船底から測った喫水は何mですか？ (すべての断面が届く 0.8 m まで) ";
  EXPECT_NE(r.term.out.find(
                q + "0.5m\n数値として読めない項目 \"0.5m\": 喫水を m の数値で入力してください\n" + q +
                "\n数値として読めない項目 \"\": 喫水を m の数値で入力してください\n" + q +
                "1.2\n喫水 1.2 m は断面 3 (断面位置 0) の上端より上です: すべての断面が届く喫水は 0.8 m までです\n" + q +
                "0.9\n喫水 0.9 m は断面 3 (断面位置 0) の上端より上です: すべての断面が届く喫水は 0.8 m までです\n" + q +
                "0\n喫水 0 m は計算できません: 0 より大きく、深さ 1 m 以下の喫水を指定してください\n" + q +
                "0.8\n喫水 0.8 m の排水量等"),
            std::string::npos)
      << r.term.out;
}

// A hull 0.3 m deep whose float depth, the difference of two floats, reads
// 0.29999998: the depth as typed is taken, and the table ends at the depth.
TEST(Hullstat, TheDepthAsTypedIsTaken) {
  const std::string section = "3,\"Q\"\n0.05 0\n0.05 1\n0.35 1\n";
  for (const char* typed : {"0.3", "0.29999998"}) {
    SCOPED_TRACE(typed);
    Session r;
    r.disk.files["box.OFF"] = box("10,10,2,0.29999998,0.29999998", section, section);
    ASSERT_EQ(r({"box.OFF", "--draught", typed}), 0) << r.term.err;
    const std::string& csv = r.disk.files["box-hydro.csv"];
    EXPECT_NE(csv.find("\n0.29999998,5.9999995,"), std::string::npos) << csv;
  }
}

TEST(Hullstat, AnyFileThatCannotBeWrittenIsAFaultAndLeavesEveryEarlierOne) {
  for (const std::string unwritable :
       {"box-hydro.csv", "box-hydro.svg", "box-kn.csv", "box-sac.csv", "box-bonjean.svg"}) {
    SCOPED_TRACE(unwritable);
    Session r;
    r.disk.files["box.OFF"] = box();
    r.disk.files["box-hydro.csv"] = "earlier table";
    r.disk.files["box-hydro.svg"] = "earlier picture";
    r.disk.unwritable.insert(unwritable);
    EXPECT_EQ(r({"box.OFF", "--draught", "0.5"}), 2);
    EXPECT_EQ(r.term.err,
              "続行不可能なエラーが発生しました hullstat [14行]\n"
              "ファイルに書き込めません: " + unwritable + " (アクセスが許可されていません)\n");
    EXPECT_EQ(r.disk.files["box-hydro.csv"], "earlier table");
    EXPECT_EQ(r.disk.files["box-hydro.svg"], "earlier picture");
    EXPECT_EQ(r.disk.files.count("box-kn.csv"), 0u);
  }
}

}  // namespace
}  // namespace hullstat
