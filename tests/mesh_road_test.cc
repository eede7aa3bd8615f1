// Whole runs in memory along the road mesh → hullslice → hullstat, on
// meshes whose hydrostatics have closed forms: a box barge (volume, KB, BM
// and its cross curves while its side is wall-sided) and a circular
// cylinder (its cross curves KN = R sin φ at any draught).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "hullslice/driver.h"
#include "hullslice/mesh_fixture.h"
#include "hullslice/options.h"
#include "hullstat/driver.h"
#include "hullstat/options.h"
#include "runtime/maths/maths.h"
#include "runtime/testkit/testing.h"

namespace {

using Rows = std::vector<std::map<std::string, double>>;

Rows read_csv(const std::string& csv) {
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);
  std::vector<std::string> names;
  std::istringstream header(line);
  for (std::string name; std::getline(header, name, ',');) names.push_back(name);
  Rows rows;
  while (std::getline(in, line)) {
    std::istringstream row(line);
    std::map<std::string, double> values;
    std::size_t k = 0;
    for (std::string item; std::getline(row, item, ',');) values[names.at(k++)] = std::stod(item);
    rows.push_back(values);
  }
  return rows;
}

// The mesh sliced at every station from end to end, then its hydrostatics
// at the draught: the files hullstat wrote.
std::map<std::string, std::string> road(const std::string& stl, const std::string& draught) {
  rt::InMemoryRun slice("hullslice");
  slice.disk.files["hull.stl"] = stl;
  const int sliced = hullslice::run(slice.rt, hullslice::parse_options({"--at", "0,1,2,3,4,5,6,7,8,9,10", "hull.stl"}));
  EXPECT_EQ(sliced, 0) << slice.term.err;
  rt::InMemoryRun stat("hullstat");
  stat.disk.files["hull.OFF"] = slice.disk.files["hull.OFF"];
  EXPECT_EQ(hullstat::run(stat.rt, hullstat::parse_options({"--draught", draught, "hull.OFF"})), 0) << stat.term.err;
  return stat.disk.files;
}

TEST(MeshRoad, ABoxBargeMeshedAtAnyResolutionHasTheBoxsHydrostatics) {
  const double L = 4, B = 1, D = 0.75;
  for (int n : {1, 4, 9}) {
    std::map<std::string, std::string> files = road(hullslice::fixture::binary_stl(hullslice::fixture::box(4000, 1000, 750, n)), "0.5");
    const Rows hydro = read_csv(files["hull-hydro.csv"]);
    ASSERT_EQ(hydro.size(), 10u);
    for (const auto& row : hydro) {
      const double T = row.at("draught_m");
      EXPECT_NEAR(row.at("volume_m3"), L * B * T, 1e-6) << n;
      EXPECT_NEAR(row.at("kb_m"), T / 2, 1e-6);
      EXPECT_NEAR(row.at("bmt_m"), B * B / (12 * T), 1e-5);
    }
    int checked = 0;
    for (const auto& row : read_csv(files["hull-kn.csv"])) {
      const double T = row.at("volume_m3") / (L * B), phi = row.at("heel_deg") * 3.14159265358979323846 / 180;
      const double tan_phi = rt::sin(phi) / rt::cos(phi);
      // Wall-sided while neither the deck edge goes under nor the bilge out.
      if (tan_phi > 2 * (D - T) / B || tan_phi > 2 * T / B) continue;
      const double kn = rt::sin(phi) * (T / 2 + B * B / (12 * T) * (1 + tan_phi * tan_phi / 2));
      EXPECT_NEAR(row.at("kn_m"), kn, 1e-5) << "heel " << row.at("heel_deg") << ", draught " << T;
      ++checked;
    }
    EXPECT_GT(checked, 5);
  }
}

TEST(MeshRoad, ACylindersCrossCurvesAreRSinPhiAtEveryDraught) {
  const double R = 0.5;
  for (int around : {48, 96}) {
    std::map<std::string, std::string> files = road(hullslice::fixture::binary_stl(hullslice::fixture::cylinder(3000, 500, around, 3)), "0.5");
    // Its volume at each draught: the length times the area of the mesh's
    // polygon below the waterline, by its corners from the keel up.
    for (const auto& row : read_csv(files["hull-hydro.csv"])) {
      const double T = row.at("draught_m");
      double area = 0;
      for (int k = 0; k < around / 2; ++k) {
        const double a0 = 2 * 3.14159265358979323846 * k / around, a1 = 2 * 3.14159265358979323846 * (k + 1) / around;
        const double y0 = R - R * rt::cos(a0), y1 = R - R * rt::cos(a1), z0 = R * rt::sin(a0), z1 = R * rt::sin(a1);
        if (y0 >= T) break;
        const double top = std::min(y1, T), z_top = z0 + (z1 - z0) * (top - y0) / (y1 - y0);
        area += 2 * (top - y0) * (z0 + z_top) / 2;
      }
      EXPECT_NEAR(row.at("volume_m3") / (3 * area), 1, 1e-5) << around << " at " << T;
    }
    for (const auto& row : read_csv(files["hull-kn.csv"])) {
      const double phi = row.at("heel_deg") * 3.14159265358979323846 / 180;
      EXPECT_NEAR(row.at("kn_m"), R * rt::sin(phi), 2e-3 * R) << around << " at heel " << row.at("heel_deg");
    }
  }
}

}  // namespace
