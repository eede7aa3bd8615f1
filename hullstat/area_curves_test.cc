#include "hullstat/area_curves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "hullstat/driver.h"
#include "hullstat/options.h"
#include "runtime/testkit/testing.h"

namespace hullstat {
namespace {

// A box barge 10 m long, 2 m broad and 1 m deep at stations 0, 5 and 10.
Hull box() {
  hull::Offsets off;
  off.SFN = "box.OFF";
  off.LALL = off.LPP = 10;
  off.BRTH = 2;
  off.DPTH = off.DRAFT = 1;
  for (float station : {0.0f, 5.0f, 10.0f}) off.sections.push_back({station, "Q", {0, 0, 1}, {0, 1, 1}});
  return hull_of(off, "box.OFF");
}

// At a trim t by the stern the box's section at x is immersed to
// T + t (1/2 − x/L): its area is B times that, the volume stays L B T and
// the centroid moves aft by t L / 12 T. Up its height a section of the box
// holds B h with the moment B h² / 2 about the keel.
TEST(AreaCurves, ABoxInClosedForm) {
  const Hull hull = box();
  // No waterline on a step of 0.05 m.
  for (double trim : {0.0, 0.22, -0.3}) {
    SCOPED_TRACE(trim);
    const AreaCurve sac = sectional_area_curve(hull, 0.47, trim);
    ASSERT_EQ(sac.x.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
      const double level = 0.47 + trim * (0.5 - sac.x[k] / 10);
      EXPECT_NEAR(sac.waterline[k], level, 1e-12);
      EXPECT_NEAR(sac.area[k], 2 * level, 1e-12);
      EXPECT_EQ(sac.station[k], 5.0 * double(k));
    }
    EXPECT_NEAR(sac.volume, 9.4, 1e-12);
    EXPECT_NEAR(sac.lcb, 5 - trim * 10 / (12 * 0.47), 1e-12);

    const std::vector<BonjeanCurve> bonjean = bonjean_curves(hull, sac.section_waterline);
    ASSERT_EQ(bonjean.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      const BonjeanCurve& c = bonjean[i];
      // From the keel to the deck every 0.05 m, and the waterline between.
      EXPECT_EQ(c.height.front(), 0);
      EXPECT_EQ(c.height.back(), 1);
      EXPECT_EQ(c.height.size(), 22u);
      for (size_t k = 0; k < c.height.size(); ++k) {
        const double h = c.height[k];
        EXPECT_NEAR(c.area[k], 2 * h, 1e-12) << h;
        EXPECT_NEAR(c.moment[k], h * h, 1e-12) << h;
      }
      EXPECT_NE(std::find(c.height.begin(), c.height.end(), sac.section_waterline[i]), c.height.end());
    }
  }
}

// Whole runs in memory: the files as an operator reads them.
struct Session : rt::InMemoryRun {
  Session() : InMemoryRun("hullstat", {}) {}
  int operator()(const std::vector<std::string_view>& args) { return run(rt, parse_options(args)); }
};

// A table of numbers with a header row, as the columns name them.
struct Table {
  std::vector<std::string> names;
  std::vector<std::vector<std::string>> rows;
  std::string text(size_t row, const std::string& name) const {
    return rows[row][size_t(std::find(names.begin(), names.end(), name) - names.begin())];
  }
  double at(size_t row, const std::string& name) const { return std::stod(text(row, name)); }
};

Table table(const std::string& csv) {
  Table t;
  std::istringstream in(csv);
  std::string line;
  auto split = [](const std::string& l) {
    std::vector<std::string> cells;
    std::istringstream cells_in(l);
    for (std::string cell; std::getline(cells_in, cell, ',');) cells.push_back(cell);
    return cells;
  };
  std::getline(in, line);
  t.names = split(line);
  while (std::getline(in, line)) t.rows.push_back(split(line));
  return t;
}

// Five sections 10 m apart in all, the aft one cut up above the keel so
// that the waterline at 0.5 m closes between it and the next.
const std::string kHull =
    "\"cutup.OFF\"\n10,10,2,1.2,0.5\n5\n"
    "0\n3,\"Q\"\n0.6 0\n0.8 0.6\n1.2 0.8\n"
    "2.5\n3,\"Q\"\n0 0\n0.2 0.6\n1.2 0.9\n"
    "5\n3,\"Q\"\n0 0\n0 1\n1.2 1\n"
    "7.5\n3,\"Q\"\n0 0\n0.3 0.7\n1.2 0.9\n"
    "10\n3,\"Q\"\n0 0\n0 0.3\n1.2 0.5\n";

TEST(AreaCurves, TheCurveGivesTheVolumeAndTheLcbAndTheBonjeanCurvesItsAreas) {
  const struct {
    const char* name;
    std::vector<std::string_view> args;
    bool loading;
  } cases[] = {
      {"even keel", {"--draught", "0.5"}, false},
      {"at a trim", {"--draught", "0.5", "--trim", "0.2"}, false},
      {"a loading condition at free trim", {"--draught", "0.5", "--kg", "0.6", "--lcg", "5.4"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Session r;
    r.disk.files["out/cutup.OFF"] = kHull;
    std::vector<std::string_view> args = c.args;
    args.push_back("out/cutup.OFF");
    ASSERT_EQ(r(args), 0) << r.term.err;
    const Table hydro = table(r.disk.files["out/cutup-hydro.csv"]);
    const Table sac = table(r.disk.files["out/cutup-sac.csv"]);
    const Table bonjean = table(r.disk.files["out/cutup-bonjean.csv"]);
    ASSERT_EQ(sac.names, (std::vector<std::string>{"x_m", "station", "waterline_m", "area_m2"}));
    ASSERT_EQ(bonjean.names,
              (std::vector<std::string>{"section", "station", "x_m", "height_m", "area_m2", "moment_m3"}));

    // The aft section is dry: the curve starts where the keel rises
    // through the waterline, at no area, then runs through the four wet
    // sections.
    ASSERT_EQ(sac.rows.size(), 5u);
    EXPECT_GT(sac.at(0, "x_m"), 0);
    EXPECT_LT(sac.at(0, "x_m"), 2.5);
    EXPECT_EQ(sac.text(0, "area_m2"), "0");

    // The curve integrated by the rule of the volume, and the section's
    // moments taken from the Bonjean curves at the same waterlines.
    std::vector<double> x;
    for (size_t k = 0; k < sac.rows.size(); ++k) x.push_back(sac.at(k, "x_m"));
    const std::vector<double> w = length_weights(x);
    double volume = 0, x_moment = 0, keel_moment = 0;
    for (size_t k = 0; k < x.size(); ++k) {
      const double area = sac.at(k, "area_m2");
      volume += w[k] * area;
      x_moment += w[k] * area * x[k];
      size_t found = 0;
      for (size_t b = 0; b < bonjean.rows.size(); ++b)
        if (bonjean.text(b, "station") == sac.text(k, "station") &&
            bonjean.text(b, "height_m") == sac.text(k, "waterline_m")) {
          ++found;
          EXPECT_EQ(bonjean.text(b, "area_m2"), sac.text(k, "area_m2")) << "station " << sac.text(k, "station");
          keel_moment += w[k] * bonjean.at(b, "moment_m3");
        }
      // A place that is no section is where the waterline closes.
      if (found == 0) {
        EXPECT_EQ(sac.text(k, "area_m2"), "0") << "station " << sac.text(k, "station");
      }
      EXPECT_EQ(found, k == 0 ? 0u : 1u) << "station " << sac.text(k, "station");
    }
    const size_t last = hydro.rows.size() - 1;
    EXPECT_NEAR(volume / hydro.at(last, "volume_m3"), 1, 1e-6);
    const double lcb = x_moment / volume, kb = keel_moment / volume;
    if (!c.loading) {
      EXPECT_NEAR(lcb, hydro.at(last, "lcb_m"), 1e-6);
      EXPECT_NEAR(kb, hydro.at(last, "kb_m"), 1e-6);
    } else {
      // Floating upright at its trim, B lies on the normal to the
      // waterplane through G.
      const double aft = sac.at(1, "waterline_m"), fore = sac.at(4, "waterline_m");
      const double slope = (aft - fore) / (x[4] - x[1]);  // the trim over Lpp
      EXPECT_GT(std::fabs(slope), 1e-3);
      EXPECT_NEAR(lcb, 5.4 + slope * (kb - 0.6), 1e-6);
    }
  }
}

}  // namespace
}  // namespace hullstat
