#include "tests/testkit/reference_plans.h"

#include <array>
#include <cstdio>
#include <stdexcept>

#include "hullplot/driver.h"
#include "runtime/testkit/testing.h"
#include "tests/testkit/road.h"

namespace hullplot {

namespace {

// Rows first..last of the three matrices (one station a row), scaled by
// `scale` to metres, as a point list in millimetres: the source's x along
// the hull, its z the height, its y the half-breadth.
std::string point_list(const std::string& prefix, size_t first, size_t last, double scale) {
  std::array<std::vector<std::vector<double>>, 3> m;
  for (int a = 0; a < 3; ++a) m[a] = rt::number_rows(std::string(REFERENCE_DIR) + "/" + prefix + "xyz"[a] + ".dat");
  std::string csv;
  char line[128];
  for (size_t r = first; r <= last; ++r)
    for (size_t c = 0; c < m[0][r].size(); ++c) {
      std::snprintf(line, sizeof line, "%.3f,%.3f,%.3f\n", m[0][r][c] * scale * 1000, m[2][r][c] * scale * 1000,
                    m[1][r][c] * scale * 1000);
      csv += line;
    }
  return csv;
}

ReferencePlan plan(const ReferenceCloud& cloud) {
  const std::string& hull = cloud.hull;
  rt::InMemoryRun draw("hullplot");
  draw.disk.files["hull.OFF"] = converted_offsets(cloud);
  if (run(draw.rt, {"hull.OFF"}) != 0) throw std::runtime_error(hull + ": hullplot failed: " + draw.term.err);
  return {hull, draw.disk.files.at("hull.OFF"), draw.disk.files.at("hull.svg")};
}

}  // namespace

std::vector<ReferenceCloud> reference_clouds() {
  // As the converter's end-to-end test takes them: Series 60 stations 7 to
  // 19 at 0.2 m a unit, bow on the left; DTMB 5415 whole, in metres, bow on
  // the right.
  return {{"Series 60", point_list("series60/offsets_", 7, 19, 0.2), "1"},
          {"DTMB 5415", point_list("dtmb5415/main_offsets_", 0, 20, 1.0), "2"}};
}

ReferenceCloud sample_cloud() {
  std::FILE* f = std::fopen(EXAMPLES_DIR "/wigley.csv", "rb");
  if (!f) throw std::runtime_error("cannot read " EXAMPLES_DIR "/wigley.csv");
  std::string points;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) points.append(buf, n);
  std::fclose(f);
  return {"the sample", points, "2"};
}

ReferenceCloud whole_series60_cloud() { return {"Series 60 whole", point_list("series60/offsets_", 0, 20, 0.2), "1"}; }

std::string converted_offsets(const ReferenceCloud& cloud) { return road::converted(cloud.points, cloud.bow); }

std::vector<ReferencePlan> reference_plans() {
  std::vector<ReferencePlan> plans;
  for (const ReferenceCloud& cloud : reference_clouds()) plans.push_back(plan(cloud));
  return plans;
}

}  // namespace hullplot
