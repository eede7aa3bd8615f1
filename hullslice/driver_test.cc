// Whole runs of the slicer in memory: the offsets file and the report from
// meshes of known shape, in every format and frame, and the faults.

#include "hullslice/driver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "hullslice/mesh_fixture.h"
#include "hullslice/options.h"
#include "runtime/testkit/testing.h"

namespace hullslice {
namespace {

using fixture::Ply;
using ::testing::HasSubstr;

struct Session : rt::InMemoryRun {
  explicit Session(std::deque<std::string> answers = {}) : InMemoryRun("hullslice", {.answers = std::move(answers)}) {}
  int operator()(const std::vector<std::string_view>& args) { return run(rt, parse_options(args)); }
};

// A box barge 4 m long, 1 m broad and 0.75 m deep, in millimetres, x along
// it, y across, z up.
fixture::Soup barge(int n = 3) {
  fixture::Soup t = fixture::box(4000, 1000, 750, n);
  return t;
}

const std::string kBargeSection = "3,\"Q\"\n0 0\n0 0.5\n0.75 0.5\n";
const std::string kBargeMiddle = "3,\"M\"\n0 0\n0 0.5\n0.75 0.5\n";

TEST(Hullslice, ABargeCutAtThreeStationsInEveryFormatGivesOneFile) {
  const std::string expected = "\"barge.OFF\"\n4,4,1,0.75,0.75\n3\n1.6666667\n" + kBargeSection + "5\n" + kBargeMiddle +
                               "8.333333\n" + kBargeSection;
  const struct {
    std::string name, bytes;
  } cases[] = {
      {"barge.stl", fixture::binary_stl(barge())},       {"barge.stl", fixture::text_stl(barge(4))},
      {"barge.obj", fixture::obj(barge(2))},             {"barge.ply", fixture::ply(barge(), Ply::ascii)},
      {"barge.ply", fixture::ply(barge(), Ply::little)}, {"barge.ply", fixture::ply(barge(), Ply::big)},
  };
  for (const auto& c : cases) {
    Session r;
    r.disk.files[c.name] = c.bytes;
    ASSERT_EQ(r({"--sections", "3", c.name}), 0) << r.term.err;
    EXPECT_EQ(r.disk.files["barge.OFF"], expected) << c.name;
  }
}

TEST(Hullslice, TheReportShowsFormatTrianglesExtentsAndSections) {
  Session r;
  r.disk.files["barge.stl"] = fixture::binary_stl(barge());
  ASSERT_EQ(r({"--at", "5,2.5", "barge.stl"}), 0) << r.term.err;
  EXPECT_EQ(r.term.out,
            "barge.stl\n"
            "形式            : STL (バイナリ)\n"
            "三角形          : 108\n"
            "範囲 x          : 0 m から 4 m (4 m)\n"
            "範囲 y          : -0.5 m から 0.5 m (1 m)\n"
            "範囲 z          : 0 m から 0.75 m (0.75 m)\n"
            "全長 LALL       : 4 m\n"
            "垂線間長 LPP    : 4 m\n"
            "幅              : 1 m\n"
            "深さ            : 0.75 m\n"
            "断面数          : 2 (右舷)\n"
            "  ステーション 2.5 (1 m) : 3 点\n"
            "  ステーション 5 (2 m) : 3 点\n"
            "\n"
            "barge.OFFをセーブしました\n");
}

// The barge's corners moved to another frame: (x, y, z) to the position of
// each in the mesh's own axes, times a sign, in other units (millimetres
// divided by `per`).
fixture::Soup moved(int length, int up, int across, float bow, float side, float per, float shift) {
  fixture::Soup t = barge(), out(t.size());
  for (std::size_t i = 0; i < t.size(); i += 3) {
    out[i + std::size_t(length)] = bow * t[i] / per;
    out[i + std::size_t(up)] = t[i + 2] / per + shift;
    out[i + std::size_t(across)] = side * t[i + 1] / per + shift;
  }
  return out;
}

TEST(Hullslice, EveryFrameOfTheOptionsGivesTheBargesFile) {
  Session plain;
  plain.disk.files["barge.stl"] = fixture::binary_stl(barge());
  ASSERT_EQ(plain({"barge.stl"}), 0);
  const std::string expected = plain.disk.files["barge.OFF"];
  // Starboard is forward × up: with z up and y across, along +x it is -y.
  const struct {
    fixture::Soup mesh;
    std::vector<std::string_view> args;
  } cases[] = {
      {moved(1, 2, 0, 1, -1, 10, 0), {"--length-axis", "y", "--units", "cm"}},
      {moved(0, 1, 2, 1, 1, 1000, 0), {"--up", "y", "--units", "m"}},
      {moved(2, 1, 0, -1, 1, 1000, 0), {"--length-axis", "z", "--up", "y", "--bow", "-", "--units", "m"}},
      {moved(0, 2, 1, -1, 1, 1, 0), {"--bow", "-"}},
      {moved(0, 2, 1, 1, 1, 1, 0), {"--side", "port"}},
  };
  for (const auto& c : cases) {
    Session r;
    r.disk.files["barge.stl"] = fixture::binary_stl(c.mesh);
    std::vector<std::string_view> args = c.args;
    args.push_back("barge.stl");
    ASSERT_EQ(r(args), 0) << r.term.err;
    EXPECT_EQ(r.disk.files["barge.OFF"], expected) << c.args[1];
  }
}

TEST(Hullslice, InchesAreTakenAsTheirMetres) {
  Session r;
  r.disk.files["barge.stl"] = fixture::binary_stl(fixture::box(100, 20, 10, 1));
  ASSERT_EQ(r({"--units", "in", "--at", "5", "barge.stl"}), 0) << r.term.err;
  EXPECT_EQ(r.disk.files["barge.OFF"], "\"barge.OFF\"\n2.54,2.54,0.508,0.254,0.254\n1\n5\n3,\"M\"\n0 0\n0 0.254\n0.254 0.254\n");
}

TEST(Hullslice, TheCentrePlaneAndTheLengthBetweenPerpendicularsGiven) {
  Session r;
  r.disk.files["barge.stl"] = fixture::binary_stl(barge());
  ASSERT_EQ(r({"--centre-plane", "-100", "--lpp", "2", "--at", "5", "barge.stl"}), 0) << r.term.err;
  // Station 5 of an LPP of 2 m lies 1 m from the aft end. Starboard is -y
  // (x forward, z up): the centre plane 0.1 m that way leaves 0.4 m to
  // starboard and 0.6 m to port, the breadth about it.
  EXPECT_EQ(r.disk.files["barge.OFF"], "\"barge.OFF\"\n4,2,1.2,0.75,0.75\n1\n5\n3,\"M\"\n0 0\n0 0.4\n0.75 0.4\n");
  EXPECT_THAT(r.term.out, HasSubstr("ステーション 5: 左右の半幅の差が幅の1%を超えています (最大 0.2"));
}

TEST(Hullslice, AMeshAsAScanGivesItIsNamedInTheReport) {
  // Only the port half (+y) of an open barge, its bottom and side, with a
  // fin below it.
  fixture::Soup t;
  const float c[4][3] = {{0, 0, 0}, {4000, 0, 0}, {0, 500, 0}, {0, 500, 750}};
  fixture::face(t, c[0], c[1], c[2], 4, 2);
  const float d[3] = {4000, 500, 0};
  fixture::face(t, c[2], d, c[3], 4, 2);
  fixture::Soup fin = fixture::box(1000, 50, 300, 1);
  for (std::size_t i = 0; i < fin.size(); i += 3) fin[i] += 1500, fin[i + 2] -= 400;
  t.insert(t.end(), fin.begin(), fin.end());
  Session r;
  r.disk.files["scan.ply"] = fixture::ply(t, Ply::little);
  ASSERT_EQ(r({"--at", "5", "--centre-plane", "0", "scan.ply"}), 0) << r.term.err;
  EXPECT_EQ(r.disk.files["scan.OFF"], "\"scan.OFF\"\n4,4,1,1.15,1.15\n1\n5\n3,\"M\"\n0.4 0\n0.4 0.5\n1.15 0.5\n");
  EXPECT_THAT(r.term.out, HasSubstr("ステーション 5: 船体の輪郭のほかに輪郭が 1 個あります (キール、舵、バルブなど。"
                                    "最大のものは幅 0.05 m、高さ 0.3 m)。船体の輪郭だけを書きます"));
  EXPECT_THAT(r.term.out, HasSubstr("ステーション 5: 右舷側にメッシュがないので、左舷側を書きます"));
}

TEST(Hullslice, TheFileGoesBesideTheMeshAndCarriesItsOwnNameOnly) {
  Session r;
  r.disk.files["/home/user/scans/barge.v2.stl"] = fixture::binary_stl(barge());
  ASSERT_EQ(r({"--at", "5", "/home/user/scans/barge.v2.stl"}), 0) << r.term.err;
  EXPECT_EQ(r.disk.files["/home/user/scans/barge.v2.OFF"].substr(0, 17), "\"barge.v2.OFF\"\n4,");
}

TEST(Hullslice, TheMeshChosenInTheDialogAndACancel) {
  Session r({"barge.stl"});
  r.disk.files["barge.stl"] = fixture::binary_stl(barge());
  EXPECT_EQ(r({}), 0) << r.term.err;
  EXPECT_TRUE(r.disk.files.contains("barge.OFF"));
  Session cancel({""});
  EXPECT_EQ(cancel({}), 1);
  EXPECT_THAT(cancel.term.out, HasSubstr("ファイル名が入力されていません"));
}

TEST(Hullslice, FaultsEndTheRunWithNothingWritten) {
  const std::string stl = fixture::binary_stl(barge());
  // Two boxes a metre long, 3 m apart from end to end: none in the middle.
  fixture::Soup apart = fixture::box(1000, 100, 100, 1), fore = apart;
  for (std::size_t i = 0; i < fore.size(); i += 3) fore[i] += 2000;
  apart.insert(apart.end(), fore.begin(), fore.end());
  const struct {
    std::vector<std::string_view> args;
    std::string bytes, message;
  } cases[] = {
      {{"m.stl"}, stl.substr(0, 200), "m.stl: 見出しでは三角形が 108 個ですが、ファイルには 2 個分しかありません"},
      {{"m.stl"}, std::string(84, '\0'), "m.stl: 三角形がひとつもありません"},
      {{"--at", "11", "m.stl"}, stl, "ステーション 11 (船尾端から 4.4 m) はメッシュの長さ (4 m) の外です"},
      {{"--at", "5", "m.stl"}, fixture::binary_stl(apart), "m.stl: ステーション 5 (船尾端から 1.5 m) を横切る三角形がありません"},
      {{"--length-axis", "w", "m.stl"}, stl, "--length-axis の値 \"w\" は使えません (x、y、z のどれか)"},
      {{"--length-axis", "z", "m.stl"}, stl, "長さ方向の軸 (--length-axis) と上向きの軸 (--up) が同じです"},
      {{"--units", "ft", "m.stl"}, stl, "--units の値 \"ft\" は使えません"},
      {{"--sections", "0", "m.stl"}, stl, "--sections の値 \"0\" は使えません"},
      {{"--at", "1,,2", "m.stl"}, stl, "--at の値 \"1,,2\" は使えません"},
      {{"--sections", "3", "--at", "2", "m.stl"}, stl, "--sections と --at は一緒には使えません"},
      {{"--lpp", "-1", "m.stl"}, stl, "--lpp の値 \"-1\" は使えません"},
      {{"--centre-plane", "501", "m.stl"}, stl,
       "--centre-plane 501: 中心面はメッシュの幅方向の範囲 (-0.5 m から 0.5 m) の中で指定してください"},
      // Beyond what the offsets file's readers take.
      {{"--lpp", "10001", "m.stl"}, stl, "--lpp の値 \"10001\" は使えません (0 より大きく 10000 m までの長さのはずです)"},
      {{"--lpp", "0.001", "m.stl"}, stl,
       "垂線間長 LPP 0.001 m では、全長 4 m の船首端の断面位置がオフセットファイルの上限の 10000 を超えます"},
      {{"--units", "m", "m.stl"}, fixture::binary_stl(fixture::box(20000, 1000, 750, 1)),
       "m.stl: 全長 LALL 20000 m がオフセットファイルの上限の 10000 m を超えます (--units を確かめてください)"},
      {{"--units", "m", "m.stl"}, fixture::binary_stl(fixture::box(4000, 1000, 12000, 1)),
       "m.stl: 深さ 12000 m がオフセットファイルの上限の 10000 m を超えます"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    Session r;
    r.disk.files["m.stl"] = c.bytes;
    EXPECT_EQ(r(c.args), 2) << c.message;
    EXPECT_THAT(r.term.err, HasSubstr(c.message));
    EXPECT_FALSE(r.disk.files.contains("m.OFF")) << c.message;
  }
}

TEST(Hullslice, AMeshLargerThanTheBoundIsRefusedUnread) {
  Session r;
  r.disk.files["big.stl"] = std::string((256u << 20) + 1, 'x');
  EXPECT_EQ(r({"big.stl"}), 2);
  EXPECT_THAT(r.term.err, HasSubstr("big.stl: ファイルが大きすぎます (メッシュファイルの上限の268435456バイトを超えています)"));
}

}  // namespace
}  // namespace hullslice
