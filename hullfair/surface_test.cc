#include "hullfair/surface.h"

#include <gtest/gtest.h>

#include <cmath>

#include "hull/outline.h"
#include "hullfair/fairness.h"
#include "hullfair/hull_forms_fixture.h"
#include "runtime/fault.h"

namespace hullfair {
namespace {

hull::Offsets faired(const hull::Offsets& off, Fair* out = nullptr, std::optional<double> tolerance = std::nullopt) {
  const Fair fair = fair_surface(off, tolerance, 30);
  if (out) *out = fair;
  return faired_offsets(off, fair, "form-faired.OFF");
}

// The turn of a section's girth at point j, degrees, between the chords to
// its neighbours `reach` points away.
double turn_at(const hull::Section& sec, size_t j, size_t reach) {
  const double ux = sec.Y3D[j] - sec.Y3D[j - reach], uz = sec.Z3D[j] - sec.Z3D[j - reach];
  const double vx = sec.Y3D[j + reach] - sec.Y3D[j], vz = sec.Z3D[j + reach] - sec.Z3D[j];
  return std::acos((ux * vx + uz * vz) / std::hypot(ux, uz) / std::hypot(vx, vz)) * 180 / 3.14159265358979323846;
}

TEST(FairSurface, BringsANoisyWigleyHullCloserToItsTrueFormThanHalfTheNoise) {
  const Form wigley;
  for (uint32_t seed : {1u, 2u, 3u}) {
    const hull::Offsets measured = wigley.offsets(1, seed);
    Fair fair;
    const hull::Offsets out = faired(measured, &fair);
    const double before = wigley.rms_distance(measured), after = wigley.rms_distance(out);
    EXPECT_GT(before, 0.0008) << seed;
    EXPECT_LE(after, 0.0005) << "seed " << seed << ": measured " << before << " m, faired " << after << " m";
    // The noise the fit sees is about the noise put in.
    EXPECT_GT(fair.noise, 0.0006) << seed;
    EXPECT_LT(fair.noise, 0.0013) << seed;
    // Same stations, marks and point counts.
    ASSERT_EQ(out.sections.size(), measured.sections.size());
    for (size_t i = 0; i < out.sections.size(); ++i) {
      EXPECT_EQ(out.sections[i].CSD, measured.sections[i].CSD);
      EXPECT_EQ(out.sections[i].CSN, measured.sections[i].CSN);
      EXPECT_EQ(out.sections[i].Y3D.size(), measured.sections[i].Y3D.size());
    }
  }
}

// However many sections and points the hull was measured at, the fair is
// as close and its waterlines as fair: a 100 x 100 table of a millimetre's
// noise was faired to 0.7 mm from the true form, its dense sections full
// of false knuckles (kept as measured) and its smoothing too light for so
// many points.
TEST(FairSurface, FairsAWigleyHullMeasuredAtAnyDensityAlike) {
  const struct {
    int sections, points;
    uint32_t seed;
  } cases[] = {{21, 21, 5}, {41, 41, 6}, {41, 41, 7}, {100, 100, 8}, {100, 100, 9}};
  for (const auto& c : cases) {
    Form wigley;
    wigley.sections = c.sections;
    wigley.points = c.points;
    const hull::Offsets measured = wigley.offsets(1, c.seed);
    Fair fair;
    const hull::Offsets out = faired(measured, &fair);
    const std::string name = std::to_string(c.sections) + " x " + std::to_string(c.points) + ", seed " + std::to_string(c.seed);
    EXPECT_LE(wigley.rms_distance(out), 0.0005) << name;
    EXPECT_EQ(fair.knuckles, 0) << name;
    for (size_t i = 1; i + 1 < fair.sections.size(); ++i) EXPECT_EQ(fair.sections[i].state, SectionState::kFitted) << name << ", " << i;
    for (const LineFairness& line : fairness(out))
      if (line.name.rfind("WL", 0) == 0) {
        EXPECT_EQ(line.sign_changes, 0) << name << ", " << line.name;
      }
  }
}

TEST(FairSurface, LeavesNoCurvatureSignChangeOnTheWigleyHullsWaterlines) {
  const Form wigley;
  for (uint32_t seed : {1u, 2u, 3u}) {
    const hull::Offsets measured = wigley.offsets(1, seed);
    int before = 0;
    for (const LineFairness& line : fairness(measured)) before += line.sign_changes;
    EXPECT_GT(before, 10) << "the noise must show in the measured lines";
    for (const LineFairness& line : fairness(faired(measured)))
      if (line.name.rfind("WL", 0) == 0) {
        EXPECT_EQ(line.sign_changes, 0) << "seed " << seed << ", " << line.name;
      }
  }
  // The true form's own lines change sign nowhere.
  for (const LineFairness& line : fairness(wigley.offsets(0))) EXPECT_EQ(line.sign_changes, 0) << line.name;
}

TEST(FairSurface, KeepsTheProfilesAsMeasuredAndTheKeelOnTheCentreline) {
  const Form wigley;
  const hull::Offsets measured = wigley.offsets(1);
  Fair fair;
  const hull::Offsets out = faired(measured, &fair);
  // The keel and the sheer faired along their own lines: nearer the true
  // ones than measured.
  double keel[2] = {0, 0}, sheer[2] = {0, 0};
  for (size_t i = 0; i < out.sections.size(); ++i) {
    const hull::Section &a = measured.sections[i], &b = out.sections[i];
    const bool profile = hull::on_centreline(a);
    EXPECT_EQ(profile, i == 0 || i + 1 == out.sections.size()) << i;
    EXPECT_EQ(fair.sections[i].state, profile ? SectionState::kProfile : SectionState::kFitted) << i;
    if (profile) {
      EXPECT_EQ(b.Y3D, a.Y3D) << i;
      EXPECT_EQ(b.Z3D, a.Z3D) << i;
      continue;
    }
    EXPECT_EQ(b.Z3D.front(), 0.0f) << i;
    const size_t last = a.Y3D.size() - 1;
    const double true_sheer = wigley.half_breadth(a.CSD, wigley.T);
    keel[0] += std::pow(a.Y3D.front(), 2), keel[1] += std::pow(b.Y3D.front(), 2);
    sheer[0] += std::pow(a.Z3D[last] - true_sheer, 2) + std::pow(a.Y3D[last] - wigley.T, 2);
    sheer[1] += std::pow(b.Z3D[last] - true_sheer, 2) + std::pow(b.Y3D[last] - wigley.T, 2);
  }
  EXPECT_LT(keel[1], keel[0] / 4);
  EXPECT_LT(sheer[1], sheer[0] / 4);
}

TEST(FairSurface, KeepsATransomAsMeasured) {
  Form form;
  form.transom = true;
  const hull::Offsets measured = form.offsets(1);
  ASSERT_EQ(hull::outline_of(measured).low.shape, hull::EndShape::kTransom);
  Fair fair;
  const hull::Offsets out = faired(measured, &fair);
  EXPECT_EQ(fair.sections[0].state, SectionState::kTransom);
  EXPECT_EQ(out.sections[0].Y3D, measured.sections[0].Y3D);
  EXPECT_EQ(out.sections[0].Z3D, measured.sections[0].Z3D);
  EXPECT_LE(form.rms_distance(out), 0.0005);
  // Without noise the rising keel stays where it was.
  EXPECT_LE(form.rms_distance(faired(form.offsets(0))), 0.0002);
}

TEST(FairSurface, KeepsAHardChineAsAKnuckleOnItsTrueCorner) {
  Form form;
  form.chine = true;
  form.points = 21;
  for (uint32_t seed : {1u, 2u}) {
    const hull::Offsets measured = form.offsets(1, seed);
    Fair fair;
    const hull::Offsets out = faired(measured, &fair);
    EXPECT_EQ(fair.knuckles, 1);
    const size_t corner = size_t(form.points / 2);
    for (size_t i = 0; i < out.sections.size(); ++i) {
      const hull::Section& sec = out.sections[i];
      EXPECT_TRUE(fair.sections[i].points[corner].knuckle) << i;
      const auto [h, z] = form.true_point(int(i), int(corner));
      EXPECT_LE(std::hypot(sec.Y3D[corner] - h, sec.Z3D[corner] - z), 0.002) << "seed " << seed << ", section " << i;
      // Still a corner, not rounded: the chords either side of it turn as
      // sharply as the true ones.
      EXPECT_GT(turn_at(sec, corner, 1), 30) << i;
    }
    EXPECT_LE(form.rms_distance(out), 0.0005) << seed;
  }
}

TEST(FairSurface, LeavesOutAPointOffTheSurfaceAndNamesItsDeviation) {
  hull::Offsets measured = Form{}.offsets(1);
  measured.sections[7].Z3D[20] += 0.012f;
  Fair fair;
  const hull::Offsets out = faired(measured, &fair);
  int outliers = 0;
  for (const SectionFit& sec : fair.sections)
    for (const PointFit& p : sec.points) outliers += p.state == PointState::kOutlier;
  EXPECT_EQ(outliers, 1);
  const PointFit& bad = fair.sections[7].points[20];
  EXPECT_EQ(bad.state, PointState::kOutlier);
  // 12 mm outboard, 8 mm of it along the normal of the section's slope there.
  EXPECT_GT(bad.deviation, 0.007);
  EXPECT_LT(bad.deviation, 0.012);
  // The faired point lies on the true form, not pulled out towards it.
  EXPECT_LE(Form{}.distance(out.sections[7].CSD, out.sections[7].Y3D[20], out.sections[7].Z3D[20]), 0.001);
  EXPECT_LE(fair.largest, fair.tolerance);
}

TEST(FairSurface, RefusesTooLittleToFitAndATolerancePastReach) {
  Form few;
  few.sections = 5;  // three with breadth between the two profiles
  EXPECT_THROW(fair_surface(few.offsets(1), std::nullopt, 30), rt::Fault);
  Form sparse;
  sparse.points = 3;
  EXPECT_THROW(fair_surface(sparse.offsets(1), std::nullopt, 30), rt::Fault);
  // A hundredth of a millimetre under a millimetre of noise: nearly every
  // point is beyond it.
  EXPECT_THROW(fair_surface(Form{}.offsets(1), 0.00001, 30), rt::Fault);
  EXPECT_NO_THROW(fair_surface(Form{}.offsets(0), 0.001, 30));
}

}  // namespace
}  // namespace hullfair
