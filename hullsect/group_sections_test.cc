#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "hullsect/stages.h"
#include "hullsect/test_support.h"

namespace hullsect {
namespace {

struct Grouped {
  std::vector<int> SN, G_NUM;
  std::vector<float> X_MID;
  std::string row11;
};

Grouped group(const std::vector<float>& xs, float x_range, std::optional<std::string> tolerance = {}) {
  Harness h;
  h.s.ARGS.group_tolerance = tolerance;
  std::vector<Point> points;
  for (float x : xs) points.push_back({x, 0, 0});
  h.points(points);
  h.s.X_RANGE = x_range;
  GROUP_SECTIONS(h.s, h.rt);
  Grouped g;
  for (int j = 1; j <= h.s.NUM_SS; ++j) {
    g.SN.push_back(h.s.SN[j]);
    g.G_NUM.push_back(h.s.G_NUM[j]);
    g.X_MID.push_back(h.s.X_MID[j]);
  }
  g.row11 = h.row(11);
  EXPECT_EQ(h.points(), points);  // no point moves
  return g;
}

TEST(GroupSections, CutsAtMoreThanXDelFromTheSectionsFirstPoint) {
  // X_RANGE 81 gives X_DEL 1: 80 is exactly 1 from 81 and joins.
  Grouped g = group({81, 80.5f, 80, 79.5f, 0}, 81);
  EXPECT_EQ(g.SN, (std::vector<int>{1, 4, 5}));
  EXPECT_EQ(g.G_NUM, (std::vector<int>{3, 1, 1}));
  EXPECT_EQ(g.X_MID, (std::vector<float>{80.5f, 79.5f, 0}));
  EXPECT_EQ(g.row11, "グループ分け中 :       3        1");

  // Steps of 0.4 between neighbours: the run is cut once it drifts past 1
  // from its first point, not from the previous one.
  g = group({81, 80.6f, 80.2f, 79.8f, 79.4f, 79, 0}, 81);
  EXPECT_EQ(g.G_NUM, (std::vector<int>{3, 3, 1}));
  EXPECT_EQ(g.SN, (std::vector<int>{1, 4, 7}));
}

TEST(GroupSections, MeanXIsAFloatRunningSum) {
  // Near 1000 a float holds X to about 6e-5: the running sum rounded at each
  // step gives 1000.44672, the sum carried in double 1000.44666.
  const std::vector<float> xs = {1000.1f, 1000.43f, 1000.81f};
  Grouped g = group(xs, 81);
  float sum = 0;
  double exact = 0;
  for (float x : xs) sum = float(double(sum) + x), exact += x;
  ASSERT_NE(float(double(sum) / 3), float(exact / 3));
  EXPECT_EQ(g.X_MID, (std::vector<float>{float(double(sum) / 3)}));
}

TEST(GroupSections, OneXOrNoPointMakesOneSection) {
  Grouped same = group({2, 2, 2, 2}, 0);
  EXPECT_EQ(same.G_NUM, (std::vector<int>{4}));
  EXPECT_EQ(same.X_MID, (std::vector<float>{2}));
  EXPECT_EQ(same.row11, "グループ分け中 :       1        4");

  Grouped empty = group({}, 0);
  EXPECT_EQ(empty.SN, (std::vector<int>{1}));
  EXPECT_EQ(empty.G_NUM, (std::vector<int>{1}));
  EXPECT_EQ(empty.X_MID, (std::vector<float>{0}));
  EXPECT_EQ(empty.row11, "グループ分け中 :       1        1");
}

// --group-tolerance MM replaces X_RANGE / 81, in millimetres; the same rule
// of the section's first point holds.
TEST(GroupSections, AToleranceGivenInMillimetres) {
  // X_RANGE 81 m alone would put all of these in one section.
  // 1 is 500 mm from 1.5 and joins.
  Grouped g = group({1.5f, 1.4f, 1, 0.9f, 0}, 81, "500");
  EXPECT_EQ(g.G_NUM, (std::vector<int>{3, 1, 1}));
  g = group({1.5f, 1.4f, 1, 0.9f, 0}, 81, "２００");  // as a Japanese keyboard types it
  EXPECT_EQ(g.G_NUM, (std::vector<int>{2, 2, 1}));
}

TEST(GroupSections, AToleranceThatIsNoPositiveNumberOrMakesTooManySectionsIsAFault) {
  const std::pair<std::string, std::string> cases[] = {
      {"x", "--group-tolerance: 正の数として読めない値 \"x\""},
      {"0", "--group-tolerance: 正の数として読めない値 \"0\""},
      {"-5", "--group-tolerance: 正の数として読めない値 \"-5\""},
      {"nan", "--group-tolerance: 正の数として読めない値 \"nan\""},
      {"1e-50", "--group-tolerance: 正の数として読めない値 \"1e-50\""},
      {"1000001", "--group-tolerance 1000001: 1つの断面にまとめる X の幅は 0 より大きく 1000000 mm までの値で指定してください"},
      {"3e38", "--group-tolerance 3e+38: 1つの断面にまとめる X の幅は 0 より大きく 1000000 mm までの値で指定してください"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    Harness h;
    h.points({{1, 0, 0}});
    h.s.ARGS.group_tolerance = text;
    try {
      GROUP_SECTIONS(h.s, h.rt);
      ADD_FAILURE() << "no fault";
    } catch (const rt::Fault& fault) {
      EXPECT_EQ(std::string(fault.what()), message);
    }
  }
  // 101 points 1 mm apart with a tolerance of a tenth of that: 101 sections
  // for arrays of 100. 100 sections still fit.
  for (int count : {100, 101}) {
    Harness h;
    std::vector<Point> points;
    for (int i = count - 1; i >= 0; --i) points.push_back({float(i) / 1000, 0, 0});
    h.points(points);
    h.s.X_RANGE = float(count - 1) / 1000;
    h.s.ARGS.group_tolerance = "0.1";
    if (count == 100) {
      GROUP_SECTIONS(h.s, h.rt);
      EXPECT_EQ(h.s.NUM_SS, 100);
    } else {
      EXPECT_THROW(GROUP_SECTIONS(h.s, h.rt), rt::Fault);
    }
  }
}

}  // namespace
}  // namespace hullsect
