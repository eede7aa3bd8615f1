#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <Eigen/Geometry>
#include <cmath>

#include "ptmerge/test_views.h"
#include "runtime/number_text.h"

namespace ptmerge {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::ThrowsMessage;
using testing::Aligner;
using testing::Point;
using testing::Points;

// Targets in general position (not in one plane), then hull points.
const Points kView = {{1000, 200, 50}, {2500, 900, -600}, {3200, -300, 700}, {1800, 1100, 400},
                      {0, 0, 0},       {3700, 150, -20},  {2000, -800, 250}};

// View B as a camera turned about X, Y and Z and shifted sees view A,
// each coordinate then moved by `noise` times a fixed pattern.
Points seen_from_b(const Points& a, float noise = 0, bool mirrored = false, bool swap_targets = false) {
  const Eigen::Matrix3d rot = (Eigen::AngleAxisd(0.3, Eigen::Vector3d::UnitX()) *
                               Eigen::AngleAxisd(-0.2, Eigen::Vector3d::UnitZ()) *
                               Eigen::AngleAxisd(0.1, Eigen::Vector3d::UnitY()))
                                  .toRotationMatrix();
  Points out;
  int n = 0;
  for (const Point& p : a) {
    Eigen::Vector3d q = rot * Eigen::Vector3d(mirrored ? -p.x : p.x, p.y, p.z) + Eigen::Vector3d(40, -25, 60);
    const double wobble = noise * ((n++ % 3) - 1);
    out.push_back({float(q.x() + wobble), float(q.y() - wobble), float(q.z() + wobble)});
  }
  if (swap_targets) std::swap(out[1], out[2]);
  return out;
}

const char kMismatch[] = "ビューAとビューBの基準点が合いません";
const char kMirror[] = "ビューBはビューAの鏡像です: どちらかのビューで座標軸の1つが反転しています";
const char kSameTargets[] = "両方のビューの最初の4点は、同じ基準点を同じ順に並べたものでなければなりません";

// The fit's report and the check on the views as read (a fit is the same
// after any turn), on piped answers (`keyboard` false) or typed ones.
struct Checked : Aligner {
  Checked(const Points& b, bool keyboard = false, std::deque<std::string> typed = {}) : Aligner(kView, b) {
    term.keyboard = keyboard;
    for (std::string& line : typed) term.answers.push_back(std::move(line));
    stages({SHOW_FIT_RESIDUALS});
  }
  std::string check() {
    CHECK_MATCH(s, rt);
    return rt.screen().text();
  }
};

TEST(CheckMatch, ViewsThatMeetWithinWhatMeasuringExplainsGoOnWithoutAWord) {
  for (float noise : {0.0f, 0.5f}) {
    SCOPED_TRACE(noise);
    Checked run(seen_from_b(kView, noise));
    const std::string before = run.rt.screen().text();
    EXPECT_EQ(run.check(), before);
    // 1% of the targets' spread.
    EXPECT_NEAR(run.s.MAX_RMS, 11.01, 0.01);
  }
}

TEST(CheckMatch, TargetsThatDoNotMatchWriteNothingFromAScript) {
  struct Case {
    const char* name;
    Points b;
    std::vector<std::string> lines;  // the report's lines
    const char* fault;
  } cases[] = {
      {"targets in another order", seen_from_b(kView, 0, false, true),
       {kMismatch, "いちばんずれているのは基準点 3 です", kSameTargets}, "ビューの基準点が合わないため"},
      {"measuring far off", seen_from_b(kView, 40), {kMismatch, kSameTargets}, "ビューの基準点が合わないため"},
      {"view B mirrored", seen_from_b(kView, 0, true), {kMirror, "鏡像にして重ねたときのずれ"},
       "ビューBがビューAの鏡像のため"},
      {"view B mirrored, measured roughly", seen_from_b(kView, 0.5, true), {kMirror}, "ビューBがビューAの鏡像のため"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Checked run(c.b);
    EXPECT_THAT([&] { run.check(); }, ThrowsMessage<rt::Fault>(HasSubstr(c.fault)));
    const std::string screen = run.rt.screen().text();
    for (const std::string& line : c.lines) EXPECT_THAT(screen, HasSubstr(line));
    if (c.lines[0] == kMirror) {
      EXPECT_THAT(screen, Not(HasSubstr(kMismatch)));
    }
  }
}

TEST(CheckMatch, AtAKeyboardOnlyYesWritesTheMergedList) {
  const struct {
    const char* answer;
    bool goes_on;
  } cases[] = {{"y", true}, {"Y", true}, {"n", false}, {"", false}, {"yes", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    // The first answer is the Enter that the fit's report stops for.
    Checked run(seen_from_b(kView, 0, false, true), true, {"", c.answer});
    if (c.goes_on) {
      EXPECT_NO_THROW(run.check());
    } else {
      EXPECT_THROW(run.check(), rt::EndRun);
      EXPECT_THAT(run.rt.screen().text(), HasSubstr("合成した点リストはセーブしません"));
    }
  }
}

// Targets that the fit brings to exactly the bound match: the bound is the
// most that may be left, not less than it.
TEST(CheckMatch, AFitThatLeavesExactlyTheBoundMatches) {
  Checked at(seen_from_b(kView, 40));
  ASSERT_GT(at.s.FIT_RMS, 1.0f);
  at.s.ARG_MAX_RMS = rt::number_text(at.s.FIT_RMS);
  EXPECT_NO_THROW(at.check());
  EXPECT_EQ(at.s.MAX_RMS, at.s.FIT_RMS);
  Checked under(seen_from_b(kView, 40));
  under.s.ARG_MAX_RMS = rt::number_text(std::nextafter(under.s.FIT_RMS, 0.0f));
  EXPECT_THROW(under.check(), rt::Fault);
}

// A view B that fits within the files' step as it is (targets a few
// thousandths apart) is no mirror image, however much better its mirror
// fits: both fits are exact.
TEST(CheckMatch, AViewThatFitsWithinTheFilesStepIsNoMirror) {
  Points tiny, mirrored;
  for (const Point& p : kView) {
    tiny.push_back({p.x * 4e-7f, p.y * 4e-7f, p.z * 4e-7f});
    mirrored.push_back({-p.x * 4e-7f, p.y * 4e-7f, p.z * 4e-7f});
  }
  Aligner probe(tiny, mirrored);
  probe.stages({SHOW_FIT_RESIDUALS});
  ASSERT_GT(probe.s.FIT_RMS, 1e-5f);  // as it is it fits to a part of the step
  ASSERT_LT(probe.s.FIT_RMS, 1e-3f);
  probe.s.ARG_MAX_RMS = "1";
  EXPECT_NO_THROW(CHECK_MATCH(probe.s, probe.rt));
  EXPECT_LT(probe.s.MIRROR_RMS * 10, probe.s.FIT_RMS);  // the mirror fits far better, and is still no mirror
}

TEST(CheckMatch, TheBoundComesFromTheCommandLineWhenGiven) {
  Checked loose(seen_from_b(kView, 40));
  loose.s.ARG_MAX_RMS = "100";
  EXPECT_NO_THROW(loose.check());
  EXPECT_EQ(loose.s.MAX_RMS, 100.0f);

  Checked tight(seen_from_b(kView, 0.5));
  tight.s.ARG_MAX_RMS = "0.01";
  EXPECT_THROW(tight.check(), rt::Fault);

  // A mirror image is no matter of the bound.
  Checked mirrored(seen_from_b(kView, 0, true));
  mirrored.s.ARG_MAX_RMS = "1e6";
  EXPECT_THROW(mirrored.check(), rt::Fault);

  for (const char* bad : {"0", "-1", "x"}) {
    Checked run(seen_from_b(kView));
    run.s.ARG_MAX_RMS = bad;
    EXPECT_THAT([&] { run.check(); }, ThrowsMessage<rt::Fault>(HasSubstr("--max-rms: 正の数として読めない値")));
  }
  for (const char* beyond : {"1000001", "3e38"}) {
    Checked run(seen_from_b(kView));
    run.s.ARG_MAX_RMS = beyond;
    EXPECT_THAT([&] { run.check(); },
                ThrowsMessage<rt::Fault>(HasSubstr(": あてはめのずれの上限は 0 より大きく 1000000 までの値で指定してください")));
  }
}

}  // namespace
}  // namespace ptmerge
