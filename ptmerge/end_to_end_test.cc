// Runs the built program in a scratch folder as a script would: answers on
// standard input, the log on standard output.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("ptmerge_e2e_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  void put(const std::string& name, const std::string& text) { std::ofstream(dir_ / name, std::ios::binary) << text; }
  std::string get(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Runs `program` with `answers` piped in; returns its exit status.
  int run(const std::string& program, const std::string& answers) {
    put("answers.txt", answers);
    std::string command = "cd '" + dir_.string() + "' && '" + program + "' <answers.txt >out.txt 2>err.txt";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir_;
};

// Two views with Windows line ends: view B is view A turned by 0.2 about
// the X axis through target 0 and shifted.
const char kViewA[] =
    "view A\r\nno,id,a,b,c,X,Y,Z,q\r\n"
    "1,0,0,0,0,1000,200,50,0\r\n2,0,0,0,0,2500,900,-600,0\r\n3,0,0,0,0,3200,-300,700,0\r\n"
    "4,0,0,0,0,1800,1100,400,0\r\n5,0,0,0,0,2000,0,0,0\r\n";
const char kViewB[] =
    "view B\r\nno,id,a,b,c,X,Y,Z,q\r\n"
    "1,0,0,0,0,900,300,60,0\r\n2,0,0,0,0,2400,1115.18167,-437.974744,0\r\n"
    "3,0,0,0,0,3100,-319.168354,597.70861,0\r\n4,0,0,0,0,1700,1112.52565,581.8257,0\r\n"
    "5,0,0,0,0,1900,113.920151,-28.7371951,0\r\n";

TEST_F(EndToEnd, MergesTwoViewsWithPipedAnswers) {
  put("a.csv", kViewA);
  put("b.csv", kViewB);
  ASSERT_EQ(run(PTMERGE_BIN, "a.csv\nb.csv\nmerged.csv\n"), 0) << get("err.txt");
  std::string merged = get("merged.csv");
  EXPECT_EQ(std::count(merged.begin(), merged.end(), '\n'), 10);
  EXPECT_EQ(merged.substr(merged.find("1000,200,50\n", 5)),
            "1000,200,50\n2500,900,-600\n3200,-300,700\n1800,1100,400\n2000,0,0\n");
  EXPECT_EQ(merged.substr(0, 12), "1000,200,50\n");  // view B's target 0 shifted onto view A's
  std::string log = get("out.txt");
  EXPECT_NE(log.find("【ファイルのオープン】 3Dデータ(*.csv);そのほか(*.*)\n開くファイル [*.csv]: a.csv\n"),
            std::string::npos);
  // The three X angles, then the Z and Y angles, as value lines, then the
  // gaps left at the targets.
  EXPECT_NE(log.find("b.csv\n0.19999999\n0.19999999\n0.19999999\n0\n0\n"
                     "測った回転角で重ねたときの基準点のずれ (ビューファイルの単位)\n基準点 0       : 0\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(get("err.txt"), "");
}

// The bundled sample views: view B turned by 0.2 about the vertical axis,
// measured whole by the Y stage, lands on view A.
TEST_F(EndToEnd, TheSampleViewsLandOnEachOther) {
  const std::string views = EXAMPLES_DIR "/views/";
  ASSERT_EQ(run(PTMERGE_BIN, views + "view_a.csv\n" + views + "view_b.csv\nmerged.csv\n"), 0) << get("err.txt");
  EXPECT_NE(get("out.txt").find("b.csv\n0\n0\n0\n0\n0.20000012\n"), std::string::npos) << get("out.txt");
  std::istringstream merged(get("merged.csv"));
  std::vector<std::array<float, 3>> points;
  for (std::string line; std::getline(merged, line);) {
    std::array<float, 3> p;
    ASSERT_EQ(std::sscanf(line.c_str(), "%f,%f,%f", &p[0], &p[1], &p[2]), 3) << line;
    points.push_back(p);
  }
  ASSERT_EQ(points.size(), 380u);  // 160 of view B, then 220 of view A
  // View B's targets and its stations 8 to 17 against view A's.
  for (int k = 0; k < 4; ++k)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(points[k][c], points[160 + k][c], 2e-3f) << k;
  for (int i = 0; i < 10 * 12; ++i)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(points[4 + i][c], points[160 + 4 + 8 * 12 + i][c], 2e-3f) << i;
}

TEST_F(EndToEnd, CancelAndFaultEndTheRunWithTheirStatus) {
  put("a.csv", kViewA);
  EXPECT_EQ(run(PTMERGE_BIN, "a.csv\n\n"), 1);
  EXPECT_NE(get("out.txt").find("ファイル名が入力されていません\n"), std::string::npos);
  EXPECT_EQ(run(PTMERGE_BIN, "a.csv\nmissing.csv\n"), 2);
  EXPECT_NE(get("err.txt").find("続行不可能なエラーが発生しました ptmerge [2行]\nファイルを開けません: missing.csv"),
            std::string::npos);
  EXPECT_EQ(run(PTMERGE_BIN, "a.csv\n"), 2);  // input ended at the second dialog
  EXPECT_FALSE(fs::exists(dir_ / "merged.csv"));
}

}  // namespace
