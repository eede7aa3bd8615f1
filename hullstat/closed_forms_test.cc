// Whole runs in memory along the road point list → hullsect → hullstat, on
// measured hulls whose particulars are known: Wigley hulls against their
// closed forms, and the full member of the Series 60 against its own block
// coefficient.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "hullstat/driver.h"
#include "hullstat/options.h"
#include "runtime/number_text.h"
#include "runtime/testkit/testing.h"
#include "tests/testkit/road.h"

namespace hullstat {
namespace {

// The table a run writes: each column's values at the ten draughts.
using Table = std::map<std::string, std::vector<double>>;

Table read_table(const std::string& csv) {
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);
  std::vector<std::string> names;
  std::istringstream header(line);
  for (std::string name; std::getline(header, name, ',');) names.push_back(name);
  Table table;
  while (std::getline(in, line)) {
    std::istringstream row(line);
    size_t k = 0;
    for (std::string item; std::getline(row, item, ',');) table[names.at(k++)].push_back(std::stod(item));
  }
  return table;
}

// The points of a hull, in metres: X along the length, Y up, Z the
// half-breadth.
struct Point {
  double x, y, z;
};

// The list as a measurer's file gives it: millimetres to the micrometre,
// section by section, each from the keel up. (Shuffled, the bare stem and
// stern at the ends of a whole Wigley hull would come out of the converter
// in no girth order: every point of theirs lies straight below the highest.)
std::string point_list(const std::vector<Point>& points) {
  std::string out;
  char line[128];
  for (const Point& p : points) {
    std::snprintf(line, sizeof line, "%.3f,%.3f,%.3f\n", p.x * 1000, p.y * 1000, p.z * 1000);
    out += line;
  }
  return out;
}

// hullsect on the list (bow on the right), then hullstat on its offsets
// file at the draught; the table hullstat writes.
Table road(const std::string& list, float draught) {
  rt::InMemoryRun compute("hullstat");
  compute.disk.files["hull.OFF"] = road::converted(list, "2");
  EXPECT_EQ(run(compute.rt, parse_options({"hull.OFF", "--draught", rt::number_text(draught)})), 0) << compute.term.err;
  return read_table(compute.disk.files["hull-hydro.csv"]);
}

// A polynomial in the distance from amidships, for the closed forms.
using Poly = std::vector<double>;  // coefficients from the constant up

Poly times(const Poly& a, const Poly& b) {
  Poly c(a.size() + b.size() - 1, 0.0);
  for (size_t i = 0; i < a.size(); ++i)
    for (size_t j = 0; j < b.size(); ++j) c[i + j] += a[i] * b[j];
  return c;
}

double integral(const Poly& p, double from, double to) {
  double sum = 0;
  for (size_t i = 0; i < p.size(); ++i) sum += p[i] * (std::pow(to, double(i + 1)) - std::pow(from, double(i + 1))) / double(i + 1);
  return sum;
}

// A Wigley hull of length L, breadth B and depth T, with the half-breadth
// B/2 (1 − (2ξ/L)²)(1 − ((h − T)/T)²) at ξ from amidships and h above the
// keel, measured on `sections` sections from station `first` to `last` (of
// L, 0 to 10), each from the keel to the top with `points` points at equal
// heights. `jitter` moves the sections off equal spacing by up to that
// fraction of it; the one nearest amidships stands there.
struct Wigley {
  const char* name;
  double L, B, T;
  double first, last;
  int sections, points;
  double jitter;

  std::vector<double> positions() const {
    std::mt19937 rng(unsigned(sections * 131 + points));
    std::uniform_real_distribution<double> shift(-jitter, jitter);
    const double a = (first / 10 - 0.5) * L, b = (last / 10 - 0.5) * L, spacing = (b - a) / (sections - 1);
    std::vector<double> xi;
    for (int k = 0; k < sections; ++k)
      xi.push_back(a + spacing * (k + (k == 0 || k == sections - 1 ? 0 : shift(rng))));
    auto middle = std::min_element(xi.begin(), xi.end(), [](double u, double v) { return std::fabs(u) < std::fabs(v); });
    if (a < 0 && b > 0) *middle = 0;
    return xi;
  }

  std::string list() const {
    std::vector<Point> pts;
    for (double xi : positions()) {
      const double f = 1 - 4 * xi * xi / (L * L);
      for (int i = 0; i < points; ++i) {
        const double h = T * i / (points - 1), u = (h - T) / T;
        pts.push_back({xi + L / 2, h, B / 2 * f * (1 - u * u)});
      }
    }
    return point_list(pts);
  }

  // The closed forms at the draught τT, over the measured span. Positions
  // along the length from station 0 of the file, which hullsect puts at the
  // largest X: the fore end of the span.
  std::map<std::string, double> closed_forms(double tau) const {
    const std::vector<double> xi = positions();
    const double a = xi.front(), b = xi.back();
    const Poly f = {1, 0, -4 / (L * L)}, x = {b, -1};  // x = b − ξ
    const double F1 = integral(f, a, b), Fx = integral(times(f, x), a, b), Fxx = integral(times(times(f, x), x), a, b);
    const double F3 = integral(times(times(f, f), f), a, b);
    const double area = tau * tau - tau * tau * tau / 3;           // of T and the breadth
    const double moment = 2 * tau * tau * tau / 3 - tau * tau * tau * tau / 4;  // of T²
    const double breadth = 2 * tau - tau * tau;                    // at the waterline, of the section's largest
    const double draught = tau * T;
    const double widest = 1 - 4 * std::pow(std::min(std::fabs(a), std::fabs(b)) * (a * b > 0), 2) / (L * L);
    std::map<std::string, double> c;
    c["volume_m3"] = B * T * area * F1;
    c["waterplane_area_m2"] = B * breadth * F1;
    c["lcb_m"] = c["lcf_m"] = Fx / F1;
    c["kb_m"] = T * moment / area;
    c["bmt_m"] = 2.0 / 3 * std::pow(B / 2 * breadth, 3) * F3 / c["volume_m3"];
    c["bml_m"] = B * breadth * (Fxx - Fx * Fx / F1) / c["volume_m3"];
    c["lwl_m"] = b - a;
    c["bwl_m"] = B * breadth * widest;
    c["cb"] = c["volume_m3"] / (c["lwl_m"] * c["bwl_m"] * draught);
    c["cm"] = area / (breadth * tau);
    c["cwp"] = c["waterplane_area_m2"] / (c["lwl_m"] * c["bwl_m"]);
    // Lpp is the span the converter measured, station 0 to station 10.
    c["tpc_t_per_cm"] = c["waterplane_area_m2"] * 1.025 / 100;
    c["kml_m"] = c["kb_m"] + c["bml_m"];
    c["mct1cm_t_m"] = 1.025 * c["volume_m3"] * c["bml_m"] / (100 * (b - a));
    return c;
  }
};

// The largest relative error of each particular over the ten draughts.
std::map<std::string, double> errors(const Wigley& hull) {
  const Table table = road(hull.list(), float(hull.T));
  std::map<std::string, double> worst;
  for (int k = 1; k <= 10; ++k) {
    for (const auto& [name, want] : hull.closed_forms(k / 10.0)) {
      const std::vector<double>& got = table.at(name);
      EXPECT_EQ(got.size(), 10u) << name;
      if (got.size() != 10) return worst;
      worst[name] = std::max(worst[name], std::fabs(got[k - 1] / want - 1));
    }
  }
  return worst;
}

TEST(ClosedForms, MeasuredWigleyHullsWithinOnePercentAtEveryDraught) {
  const Wigley hulls[] = {
      {"whole length, equal spacing", 4, 0.4, 0.25, 0, 10, 21, 21, 0},
      {"whole length, unequal spacing", 4, 0.4, 0.25, 0, 10, 15, 27, 0.3},
      {"a ship, few sections", 120, 12, 7.5, 0, 10, 11, 31, 0},
      {"measured span, stations 0.5 to 9.5", 4, 0.4, 0.25, 0.5, 9.5, 19, 41, 0.2},
      {"span off the middle, stations 1 to 8", 60, 8, 3, 1, 8, 16, 24, 0.25},
      {"many sections and points", 10, 1, 0.6, 0, 10, 41, 61, 0.2},
  };
  for (const Wigley& hull : hulls) {
    SCOPED_TRACE(hull.name);
    for (const auto& [name, error] : errors(hull)) EXPECT_LT(error, 0.01) << name;
  }
}

// At the full draught over the whole length the figures every text gives:
// ∇ = 4/9 LBT, Cm = Cwp = 2/3, LCB amidships, KB = 5T/8.
TEST(ClosedForms, TheWholeWigleyHullAtItsDraught) {
  const Wigley hull = {"", 4, 0.4, 0.25, 0, 10, 31, 41, 0};
  const Table table = road(hull.list(), 0.25f);
  ASSERT_EQ(table.at("volume_m3").size(), 10u);
  EXPECT_NEAR(table.at("volume_m3")[9] / (4.0 / 9 * 4 * 0.4 * 0.25), 1, 1e-3);
  EXPECT_NEAR(table.at("cm")[9], 2.0 / 3, 1e-3);
  EXPECT_NEAR(table.at("cwp")[9], 2.0 / 3, 1e-3);
  EXPECT_NEAR(table.at("lcb_m")[9], 2, 1e-3);
  EXPECT_NEAR(table.at("kb_m")[9], 5 * 0.25 / 8, 1e-4);
  EXPECT_NEAR(table.at("cb")[9], 4.0 / 9, 1e-3);
}

void show(const char* what, int count, const std::map<std::string, double>& e) {
  std::printf("%s %3d:", what, count);
  for (const char* name : {"volume_m3", "waterplane_area_m2", "lcb_m", "kb_m", "bmt_m", "cb"})
    std::printf(" %s %.1e", name, e.at(name));
  std::printf("\n");
}

// The errors fall with the square of the spacing, of the points up a
// section (the polyline and its cut at the waterline) and of the sections
// along the length (where Simpson's rule is exact for the parabolic areas of
// a Wigley hull, and leaves an error only in its cubed breadths, BMt).
TEST(ClosedForms, ErrorsFallWithTheSquareOfTheSpacing) {
  std::vector<std::map<std::string, double>> up, along;
  for (int points : {8, 15, 29, 57}) {
    up.push_back(errors({"", 4, 0.4, 0.25, 0, 10, 41, points, 0}));
    show("points a section", points, up.back());
  }
  for (int sections : {5, 9, 17, 33}) {
    along.push_back(errors({"", 4, 0.4, 0.25, 0, 10, sections, 201, 0}));
    show("sections       ", sections, along.back());
  }
  // Eight times the points: at least twenty times less error.
  for (const char* name : {"volume_m3", "waterplane_area_m2", "kb_m", "bmt_m", "cb"}) {
    SCOPED_TRACE(name);
    EXPECT_LT(up.back().at(name), up.front().at(name) / 20);
  }
  EXPECT_LT(along.back().at("bmt_m"), along.front().at("bmt_m") / 20);
}

// A hull of half-breadth f(ξ, h) (ξ from amidships, h above the keel) on
// `sections` equally spaced sections of the whole length, each with
// `points` points at equal heights from the keel to the top `T`, and its
// wetted surface up to a draught by a surface integral of its own:
// 2 ∫∫ sqrt(1 + f_ξ² + f_h²) dh dξ by the midpoint rule on a fine grid, the
// slopes by central differences.
struct Form {
  const char* name;
  double L, B, T;
  int sections, points;
  std::function<double(double, double)> f;

  std::string list() const {
    std::vector<Point> pts;
    for (int k = 0; k < sections; ++k) {
      const double xi = L * (double(k) / (sections - 1) - 0.5);
      for (int i = 0; i < points; ++i) {
        const double h = T * i / (points - 1);
        pts.push_back({xi + L / 2, h, f(xi, h)});
      }
    }
    return point_list(pts);
  }

  double surface(double draught) const {
    const int along = 800, up = 200;
    const double dx = L / along, dh = draught / up, e = 1e-7 * L;
    double sum = 0;
    for (int i = 0; i < along; ++i) {
      const double xi = -L / 2 + (i + 0.5) * dx;
      for (int j = 0; j < up; ++j) {
        const double h = (j + 0.5) * dh;
        const double fx = (f(xi + e, h) - f(xi - e, h)) / (2 * e), fh = (f(xi, h + e) - f(xi, h - e)) / (2 * e);
        sum += std::sqrt(1 + fx * fx + fh * fh);
      }
    }
    return 2 * sum * dx * dh;
  }
};

// The wetted surface counts the stem and stern, sections of no breadth, and
// the slope of the surface along the length: a Wigley hull, and a short,
// full hull whose ends meet the centreline at a blunter angle, against
// their surface integrals at each of the ten draughts.
TEST(ClosedForms, WettedSurfaceWithinOnePercentOfTheSurfaceIntegral) {
  auto wigley = [](double L, double B, double T) {
    return [=](double xi, double h) {
      const double u = (h - T) / T;
      return B / 2 * (1 - 4 * xi * xi / (L * L)) * (1 - u * u);
    };
  };
  auto full = [](double L, double B, double T) {
    return [=](double xi, double h) {
      const double s = 2 * xi / L, u = (h - T) / T;
      return B / 2 * (1 - s * s * s * s) * (1 - u * u * u * u);
    };
  };
  const Form forms[] = {
      {"Wigley", 4, 0.4, 0.25, 21, 21, wigley(4, 0.4, 0.25)},
      {"short and full", 2, 0.5, 0.25, 21, 31, full(2, 0.5, 0.25)},
  };
  for (const Form& form : forms) {
    SCOPED_TRACE(form.name);
    const Table table = road(form.list(), float(form.T));
    ASSERT_EQ(table.at("wetted_surface_m2").size(), 10u);
    for (int k = 0; k < 10; ++k) {
      const double draught = table.at("draught_m")[k], want = form.surface(draught);
      EXPECT_NEAR(table.at("wetted_surface_m2")[k] / want, 1, 0.01) << "at " << draught << " m: " << want;
    }
  }
}

// The Series 60 form (the full member of the series, not the Cb 0.60
// parent) as a measurer would take it from the published
// grid, 1 unit a metre: 21 equally spaced stations between the
// perpendiculars, where the design waterline `T` meets the stern and stem
// profiles. The grid's rows are no stations (they are lines of a resampled
// surface, and the end rows are the profiles, spread along the length), so
// each station is cut from it: where every longitudinal line of the grid
// (one girth position, stern to stem) crosses the station's plane. Source x
// is along the length, z the height, y the half-breadth.
std::string series_60(double T) {
  const std::string grid = std::string(REFERENCE_DIR) + "/series60/offsets_";
  const auto x = rt::number_rows(grid + "x.dat"), y = rt::number_rows(grid + "y.dat"), z = rt::number_rows(grid + "z.dat");
  const size_t rows = x.size(), girth = x[0].size();
  // Along a profile (a row of no breadth) to the height T.
  auto meets = [&](size_t r) {
    for (size_t c = 0; c + 1 < girth; ++c)
      if ((z[r][c] - T) * (z[r][c + 1] - T) <= 0)
        return x[r][c] + (T - z[r][c]) / (z[r][c + 1] - z[r][c]) * (x[r][c + 1] - x[r][c]);
    ADD_FAILURE() << "no waterline on row " << r;
    return 0.0;
  };
  const double aft = meets(0), fore = meets(rows - 1);
  std::vector<Point> pts;
  for (int k = 0; k <= 20; ++k) {
    const double at = aft + (fore - aft) * k / 20;
    for (size_t c = girth; c-- > 0;) {  // keel first
      for (size_t r = 0; r + 1 < rows; ++r) {
        const double x0 = x[r][c], x1 = x[r + 1][c];
        if (x0 == x1 || (x0 - at) * (x1 - at) > 0) continue;
        const double t = (at - x0) / (x1 - x0);
        pts.push_back({at, z[r][c] + t * (z[r + 1][c] - z[r][c]), y[r][c] + t * (y[r + 1][c] - y[r][c])});
        break;
      }
    }
  }
  return point_list(pts);
}

// The full member of the series: its own geometry, integrated directly,
// gives Cb 0.688, Cm 0.980, Cp 0.702 at T = B/2.5 on Lwl 7.13 B. The band
// holds what the grid gives through the road.
TEST(PublishedForm, Series60ThroughTheWholeRoad) {
  const double B = 2 * 2.1727389;  // the grid's largest half-breadth
  const float T = float(B / 2.5);
  const Table table = road(series_60(T), T);
  ASSERT_EQ(table.at("cb").size(), 10u);
  EXPECT_NEAR(table.at("bwl_m")[9], B, 0.01);
  EXPECT_NEAR(table.at("cm")[9], 0.977, 0.01);
  EXPECT_GT(table.at("cb")[9], 0.68);
  EXPECT_LT(table.at("cb")[9], 0.70);
  EXPECT_NEAR(table.at("cp")[9], table.at("cb")[9] / table.at("cm")[9], 1e-6);
  std::printf("Series 60 at T = B/2.5:");
  for (const auto& [name, values] : table) std::printf(" %s %.4g", name.c_str(), values.back());
  std::printf("\n");
}

}  // namespace
}  // namespace hullstat
