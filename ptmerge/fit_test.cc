#include "ptmerge/fit.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>

#include "ptmerge/test_views.h"

namespace ptmerge {
namespace {

using testing::answers;
using testing::Aligner;
using testing::Point;
using testing::Points;
using testing::read_points;
using testing::turned;
using testing::view_file;
using testing::WholeRun;

// Targets in general position, then a few hull points off their plane.
const Points kView = {{1000, 200, 50},   {2500, 900, -600}, {3200, -300, 700}, {1800, 1100, 400},
                      {0, 0, 0},         {3700, 150, -20},  {2000, -800, 250}, {500, 600, 900}};

Eigen::Matrix3d about(int axis, double angle) {
  return Eigen::AngleAxisd(angle, Eigen::Vector3d::Unit(axis)).toRotationMatrix();
}

// View B as a camera set-up turned by `rot` and shifted by `shift` sees it.
Points moved(const Points& a, const Eigen::Matrix3d& rot, const Eigen::Vector3d& shift) {
  Points out;
  for (const Point& p : a) {
    Eigen::Vector3d q = rot * Eigen::Vector3d(p.x, p.y, p.z) + shift;
    out.push_back({float(q.x()), float(q.y()), float(q.z())});
  }
  return out;
}

// A whole run with --fit on two views; the merged list.
Points fit_run(const Points& a, const Points& b, WholeRun& run) {
  run.disk.files["a.csv"] = view_file(a);
  run.disk.files["b.csv"] = view_file(b);
  EXPECT_EQ(run.go(Alignment::kFit), 0) << run.term.err;
  return read_points("merged.csv", run.disk.files["merged.csv"]);
}

TEST(Fit, TurnAnglesAreTakenInTheOrderOfTheMeasuredTurns) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> turn(-3.1, 3.1), tilt(-1.5, 1.5);
  for (int i = 0; i < 20; ++i) {
    const double x = turn(random), z = tilt(random), y = turn(random);
    Eigen::Vector3d got = turn_angles_xzy((about(0, x) * about(2, z) * about(1, y)).transpose());
    EXPECT_NEAR(got(0), x, 1e-12);
    EXPECT_NEAR(got(1), z, 1e-12);
    EXPECT_NEAR(got(2), y, 1e-12);
  }
}

// Rigid motions of any size, without noise: view B lands on view A to
// within the rounding of single-precision coordinates.
TEST(Fit, RandomRigidMotionsAreUndoneToSinglePrecision) {
  std::mt19937 random(2024);
  std::normal_distribution<double> normal;
  std::uniform_real_distribution<double> offset(-5000, 5000);
  std::vector<std::pair<Eigen::Matrix3d, Eigen::Vector3d>> motions = {
      {about(2, 2.5), {10, 10, 10}},           // the turn the measured alignment must refuse
      {about(0, M_PI), {0, 0, 0}},             // a half turn
      {Eigen::Matrix3d::Identity(), {0, 0, 0}},
  };
  for (int i = 0; i < 25; ++i) {
    Eigen::Quaterniond q(normal(random), normal(random), normal(random), normal(random));
    motions.push_back({q.normalized().toRotationMatrix(), {offset(random), offset(random), offset(random)}});
  }
  for (size_t m = 0; m < motions.size(); ++m) {
    SCOPED_TRACE("motion " + std::to_string(m));
    const auto& [rot, shift] = motions[m];
    Points b = moved(kView, rot, shift);
    WholeRun run(answers());
    Points merged = fit_run(kView, b, run);
    ASSERT_EQ(merged.size(), 2 * kView.size());
    const double tolerance = 4 * FLT_EPSILON * (4000 + shift.norm());
    for (size_t i = 0; i < kView.size(); ++i) {
      EXPECT_NEAR(merged[i].x, kView[i].x, tolerance) << i;
      EXPECT_NEAR(merged[i].y, kView[i].y, tolerance) << i;
      EXPECT_NEAR(merged[i].z, kView[i].z, tolerance) << i;
    }
    EXPECT_EQ(Points(merged.begin() + kView.size(), merged.end()), kView);
  }
}

TEST(Fit, ShowsTheTurnAsAnglesAboutXZYAndTheTranslation) {
  Point o = kView[0];
  Points b = turned(turned(turned(kView, 1, 0.04, o), 2, -0.03, o), 0, 0.05, o, {400, -20, 35});
  WholeRun run(answers());
  fit_run(kView, b, run);
  std::vector<float> shown = testing::shown_numbers(run.term.out);
  const std::string log = run.term.out;
  size_t at = log.find("最小二乗あてはめの回転角 (ラジアン) と平行移動 (ビューファイルの単位)\nX軸まわりの角  : ");
  ASSERT_NE(at, std::string::npos) << log;
  // The fit's own lines are labelled: find their numbers after the labels.
  auto value = [&](const std::string& label) {
    size_t p = log.find(label + " : ", at);
    return std::stod(log.substr(p + label.size() + 3));
  };
  EXPECT_NEAR(value("X軸まわりの角 "), 0.05, 1e-6);
  EXPECT_NEAR(value("Z軸まわりの角 "), -0.03, 1e-6);
  EXPECT_NEAR(value("Y軸まわりの角 "), 0.04, 1e-6);
  // A = rot (B - o - shift) + o, so the translation is o - rot (o + shift).
  Eigen::Matrix3d rot = (about(0, 0.05) * about(2, -0.03) * about(1, 0.04)).transpose();
  Eigen::Vector3d origin(o.x, o.y, o.z), t = origin - rot * (origin + Eigen::Vector3d(400, -20, 35));
  EXPECT_NEAR(value("平行移動 X    "), t.x(), 1e-3);
  EXPECT_NEAR(value("平行移動 Y    "), t.y(), 1e-3);
  EXPECT_NEAR(value("平行移動 Z    "), t.z(), 1e-3);
  // No measured angle is shown as a bare value line.
  EXPECT_TRUE(shown.empty());
}

// Noise that stretches view B's targets about their centre leaves the fit's
// turn as it was: each target is then off by the stretch of its distance
// from the centre, and the RMS follows.
TEST(Fit, NoiseOnTheTargetsGivesTheGapsTheFitPredicts) {
  Points a(kView.begin(), kView.begin() + 4);
  Point c = {0, 0, 0};
  for (const Point& p : a) c = {c.x + p.x / 4, c.y + p.y / 4, c.z + p.z / 4};
  Points stretched;
  std::array<double, 4> want;
  double sum = 0;
  for (int k = 0; k < 4; ++k) {
    Point d = {a[k].x - c.x, a[k].y - c.y, a[k].z - c.z};
    stretched.push_back({c.x + 1.01f * d.x, c.y + 1.01f * d.y, c.z + 1.01f * d.z});
    want[k] = 0.01 * std::sqrt(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z);
    sum += want[k] * want[k];
  }
  Eigen::Matrix3d rot = about(1, 1.2) * about(0, -0.4);
  for (Alignment alignment : {Alignment::kMeasured, Alignment::kFit}) {
    Aligner al(a, moved(stretched, rot, {100, 200, 300}));
    if (alignment == Alignment::kFit) al.stages({FIT_TARGETS, MOVE_BY_FIT});
    al.stages({SHOW_FIT_RESIDUALS});
    ASSERT_EQ(al.s.FIT_NUM, 4);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(al.s.FIT_D[k], want[k], 2e-3) << k;
    EXPECT_NEAR(al.s.FIT_RMS, std::sqrt(sum / 4), 2e-3);
  }

  // Random noise: the fit leaves less than the motion the views were made with.
  std::mt19937 random(5);
  std::normal_distribution<float> noise(0, 2);
  for (int i = 0; i < 10; ++i) {
    Points noisy = a;
    for (Point& p : noisy) p = {p.x + noise(random), p.y + noise(random), p.z + noise(random)};
    Aligner al(a, moved(noisy, rot, {100, 200, 300}));
    al.stages({SHOW_FIT_RESIDUALS});
    double true_sum = 0;
    for (int k = 0; k < 4; ++k)
      true_sum += std::pow(noisy[k].x - a[k].x, 2) + std::pow(noisy[k].y - a[k].y, 2) + std::pow(noisy[k].z - a[k].z, 2);
    EXPECT_LT(al.s.FIT_RMS, std::sqrt(true_sum / 4));
    EXPECT_GT(al.s.FIT_RMS, 0.1f);
  }
}

// The report names --fit only where the measured turns leave gaps beyond
// the files' 0.001 and the fit would leave under a tenth of them; a run
// with --fit has no measured gaps.
TEST(Fit, TheReportNamesFitWhereTheFitClosesMostOfTheMeasuredGaps) {
  const std::string hint = "あてはめのずれは測った回転角のずれの10分の1未満: ptmerge --fit で重ねられます\n";
  const Points a(kView.begin(), kView.begin() + 4);
  const Points stretched = moved(a, 1.01 * Eigen::Matrix3d::Identity(), {0, 0, 0});
  struct Case {
    const char* what;
    Points b;
    float measured_step;  // the measured RMS: so much ...
    float measured_fits;  // ... plus so many times the fit's
    bool named;
  };
  const Case cases[] = {
      {"measured gaps at the files' step", a, 0.001f, 0, false},
      {"measured gaps just beyond it", a, std::nextafter(0.001f, 1.0f), 0, true},
      {"a run with --fit", a, 0, 0, false},
      {"fit leaves a ninth", stretched, 0, 9, false},
      {"fit leaves a tenth", stretched, 0, 10, false},
      {"fit leaves an eleventh", stretched, 0, 11, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Aligner probe(a, c.b);
    probe.stages({SHOW_FIT_RESIDUALS});
    Aligner al(a, c.b);
    // Rounded down, so that "a tenth" is never a little more than one.
    const double measured = c.measured_step + double(c.measured_fits) * probe.s.FIT_RMS;
    al.s.RES_RMS = float(measured);
    if (double(al.s.RES_RMS) > measured) al.s.RES_RMS = std::nextafter(al.s.RES_RMS, 0.0f);
    al.stages({SHOW_FIT_RESIDUALS});
    const std::string text = al.rt.screen().text();
    EXPECT_EQ(text.ends_with("二乗平均平方根 : " + rt::number_text(al.s.FIT_RMS) + "\n" + hint), c.named) << text;
    EXPECT_EQ(text.find("--fit") != std::string::npos, c.named) << text;
  }
}

// Targets in one plane, symmetric about it or not, fit a mirror image as
// well as the true motion; the fit must be the turn, so that the points off
// that plane land on their own side.
TEST(Fit, CoplanarSymmetricTargetsDoNotGiveAMirrorImage) {
  const Points square = {{500, 300, 0}, {-500, 300, 0}, {-500, -300, 0}, {500, -300, 0}, {0, 0, 800}, {200, -100, -400}};
  // A solver that lets a mirror image through gives one for about every
  // other turn here.
  std::vector<Eigen::Matrix3d> turns = {Eigen::Matrix3d::Identity(), about(0, 0.7)};
  std::mt19937 random(11);
  std::normal_distribution<double> normal;
  for (int i = 0; i < 12; ++i)
    turns.push_back(Eigen::Quaterniond(normal(random), normal(random), normal(random), normal(random))
                        .normalized()
                        .toRotationMatrix());
  for (const Eigen::Matrix3d& rot : turns) {
    WholeRun run(answers());
    Points merged = fit_run(square, moved(square, rot, {30, -40, 50}), run);
    for (size_t i = 0; i < square.size(); ++i) {
      EXPECT_NEAR(merged[i].x, square[i].x, 2e-3) << i;
      EXPECT_NEAR(merged[i].y, square[i].y, 2e-3) << i;
      EXPECT_NEAR(merged[i].z, square[i].z, 2e-3) << i;
    }
    Aligner al(square, moved(square, rot, {0, 0, 0}));
    al.stages({FIT_TARGETS});
    EXPECT_NEAR(al.s.FIT.linear().determinant(), 1.0, 1e-12);
  }
}

// Fewer than three targets off one line leave the fit undetermined: a fault
// with --fit, a line in place of the comparison in the default run.
TEST(Fit, UndeterminedFits) {
  struct Case {
    const char* what;
    Points a, b;
    const char* why;
  };
  const Points line = {{0, 0, 0}, {100, 100, 100}, {200, 200, 200}, {300, 300, 300}, {50, 0, 0}};
  Points bent = line;
  bent[1] = {100, 0, 0};
  const Case cases[] = {
      {"two records", {kView[0], kView[1]}, {kView[0], kView[1]},
       "両方のビューにある基準点が2点だけです"},
      {"view A's targets on one line", line, kView,
       "ビューAの基準点が一直線上に並んでいます"},
      {"two targets of view B at one place", bent, {kView[0], kView[1], kView[0], kView[1]},
       "ビューBの基準点が一直線上に並んでいます"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WholeRun fit(answers());
    fit.disk.files["a.csv"] = view_file(c.a);
    fit.disk.files["b.csv"] = view_file(c.b);
    EXPECT_EQ(fit.go(Alignment::kFit), 2);
    EXPECT_EQ(fit.term.err, std::string("続行不可能なエラーが発生しました ptmerge [3行]\n最小二乗あてはめができません: ") +
                                c.why + " (一直線上にない基準点が3点要ります)\n");
    EXPECT_EQ(fit.disk.files.count("merged.csv"), 0u);

    Aligner al(c.a, c.b);
    al.stages({SHOW_FIT_RESIDUALS});
    EXPECT_EQ(al.rt.screen().text(), std::string("最小二乗あてはめで重ねたときの基準点のずれ (ビューファイルの単位)\n") +
                                         "あてはめられません: " + c.why + "\n");
  }
}

}  // namespace
}  // namespace ptmerge
