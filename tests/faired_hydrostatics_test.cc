// The faired hull as hullstat takes it: a Wigley hull measured with a
// millimetre of noise, faired, then its displacement volume against the
// closed form: B 2L/3 (d²/T - d³/3T²) at the draught d (4/9 L B T at the
// depth), taken below the sheer, where a measured sheer's noise would
// clip the top.

#include <gtest/gtest.h>

#include <algorithm>

#include "hullfair/hull_forms_fixture.h"
#include "hullfair/surface.h"
#include "hullstat/hydrostatics.h"

namespace {

// The volume to the draught above the true base (height 0): the lowest
// point of a noisy file lies below it by the noise, which hullstat's
// draught from the lowest point would take in.
double volume(const hull::Offsets& off, double draught) {
  float lowest = 0;
  for (const hull::Section& sec : off.sections)
    for (float y : sec.Y3D) lowest = std::min(lowest, y);
  return hullstat::particulars(hullstat::hull_of(off, "form.OFF", -lowest), draught).volume;
}

TEST(FairedHydrostatics, GivesTheWigleyHullsClosedFormVolumeWithinATenthOfAPercent) {
  hullfair::Form wigley;
  wigley.sections = 41;
  const double d = 0.8 * wigley.T;
  const double exact = wigley.B * 2 * wigley.L / 3 * (d * d / wigley.T - d * d * d / (3 * wigley.T * wigley.T));
  // The true form as the sections sample it, for the scale of the
  // integration's own error.
  const double sampled = volume(wigley.offsets(0), d);
  EXPECT_NEAR(sampled, exact, exact * 0.0005);
  for (uint32_t seed : {1u, 2u, 3u}) {
    const hull::Offsets measured = wigley.offsets(1, seed);
    const hull::Offsets faired =
        hullfair::faired_offsets(measured, hullfair::fair_surface(measured, std::nullopt, 30), "form-faired.OFF");
    EXPECT_NEAR(volume(faired, d), exact, exact * 0.001) << "seed " << seed;
  }
}

}  // namespace
