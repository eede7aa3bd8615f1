// make bench: hullfair's fair surface through 100 sections of 100 points (a
// Wigley hull 3.6 m long measured with 1 mm of noise), then the lines'
// fairness before and after, and then its picture (NAME-fair.svg). Best of 5
// runs; the target is under a second for the whole.

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "hullfair/fair_picture.h"
#include "hullfair/fairness.h"
#include "hullfair/hull_forms_fixture.h"
#include "hullfair/surface.h"

int main() {
  hullfair::Form wigley;
  wigley.sections = 100;
  wigley.points = 100;
  const hull::Offsets measured = wigley.offsets(1);
  double best = 1e9, best_picture = 1e9;
  double rms = 0;
  size_t bytes = 0;
  for (int run = 0; run < 5; ++run) {
    const auto start = std::chrono::steady_clock::now();
    const hullfair::Fair fair = hullfair::fair_surface(measured, std::nullopt, 30);
    const hull::Offsets faired = hullfair::faired_offsets(measured, fair, "wigley-faired.OFF");
    const auto before = hullfair::fairness(measured), after = hullfair::fairness(faired);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    best = std::min(best, seconds);
    const auto drawn = std::chrono::steady_clock::now();
    bytes = hullfair::fair_svg(measured, faired, fair, "wigley.OFF").size();
    best_picture = std::min(best_picture, std::chrono::duration<double>(std::chrono::steady_clock::now() - drawn).count());
    rms = wigley.rms_distance(faired);
  }
  std::printf("hullfair, 100 sections x 100 points: %.3f s (target under 1 s), faired RMS from the true form %.3f mm\n",
              best, rms * 1000);
  std::printf("hullfair, its picture of the same: %.3f s more (%zu bytes)\n", best_picture, bytes);
}
