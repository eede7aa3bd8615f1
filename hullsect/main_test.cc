// Whole runs of the built hullsect with piped answers, in a scratch folder,
// on point lists made from known hull forms: every file the run writes is
// read back and checked against the hull the points came from.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/testkit/test_binary.h"
#include "runtime/testkit/testing.h"

namespace {

using rt::lines_of;

// A transverse section of a hull form, in metres: its points (X along the
// length, Y the height, Z the half-breadth) in girth order, keel first.
using HullPoint = std::array<double, 3>;
struct Station {
  std::vector<HullPoint> girth;
};
struct Hull {
  std::vector<Station> stations;
};

std::vector<double> numbers_of(const std::string& line, char sep) {
  std::vector<double> out;
  std::istringstream in(line);
  for (std::string item; std::getline(in, item, sep);)
    if (!item.empty()) out.push_back(std::stod(item));
  return out;
}

// The Wigley hull: half-breadth B/2·(1 − (2x/L)²)·(1 − (d/T)²) at depth d
// below the waterline, x from amidships. Stations 1 to 9 of 10, keel first.
Hull wigley(double L, double B, double T, int per_station) {
  Hull hull;
  for (int k = 1; k <= 9; ++k) {
    const double x = L * k / 10;
    const double xi = 2 * (x - L / 2) / L;
    Station st;
    for (int i = per_station - 1; i >= 0; --i) {
      const double zeta = double(i) / (per_station - 1);
      st.girth.push_back({x, T * (1 - zeta), B / 2 * (1 - xi * xi) * (1 - zeta * zeta)});
    }
    hull.stations.push_back(st);
  }
  return hull;
}

// A published hull form: the three matrices of testdata/reference, rows
// first..last, scaled by `scale` (metres per unit). Each row is one station;
// its girth runs from the lowest point up.
Hull reference(const std::string& prefix, int first, int last, double scale) {
  std::array<std::vector<std::vector<double>>, 3> m;
  for (int a = 0; a < 3; ++a) m[a] = rt::number_rows(std::string(REFERENCE_DIR) + "/" + prefix + "xyz"[a] + ".dat");
  Hull hull;
  for (int r = first; r <= last; ++r) {
    Station st;
    for (size_t c = 0; c < m[0][r].size(); ++c)  // height is the source's z, half-breadth its y
      st.girth.push_back({m[0][r][c] * scale, m[2][r][c] * scale, m[1][r][c] * scale});
    if (st.girth.front()[1] > st.girth.back()[1]) std::reverse(st.girth.begin(), st.girth.end());
    hull.stations.push_back(st);
  }
  return hull;
}

// The hull's points as a measured list: millimetres to the micrometre,
// shuffled with a fixed seed, with `repeats` records given twice in a row
// (an operator who clicked a target twice).
std::vector<HullPoint> measured(const Hull& hull, unsigned seed, int repeats) {
  std::vector<HullPoint> list;
  for (const Station& st : hull.stations)
    for (const HullPoint& p : st.girth) list.push_back({p[0] * 1000, p[1] * 1000, p[2] * 1000});
  std::mt19937 rng(seed);
  for (size_t i = list.size() - 1; i > 0; --i) std::swap(list[i], list[rng() % (i + 1)]);
  for (int r = 0; r < repeats; ++r) {
    const size_t at = rng() % list.size();
    list.insert(list.begin() + at + 1, list[at]);
  }
  return list;
}

std::string csv(const std::vector<HullPoint>& list) {
  std::string text;
  char line[128];
  for (const HullPoint& p : list) {
    std::snprintf(line, sizeof line, "%.3f,%.3f,%.3f\r\n", p[0], p[1], p[2]);
    text += line;
  }
  return text;
}

struct Block {
  double station;
  std::string mark;
  std::vector<std::array<double, 2>> offsets;  // (Y, Z)
};
struct Offsets {
  std::string name;
  std::vector<double> dims;
  std::vector<Block> blocks;
  size_t records;
};

Offsets read_offsets(const std::string& text) {
  const std::vector<std::string> lines = lines_of(text);
  Offsets off;
  off.records = lines.size();
  size_t at = 0;
  auto next = [&]() -> const std::string& {
    if (at >= lines.size()) throw std::runtime_error("offsets file ends early");
    return lines[at++];
  };
  off.name = next();
  off.dims = numbers_of(next(), ',');
  const int count = std::stoi(next());
  for (int b = 0; b < count; ++b) {
    Block block;
    block.station = std::stod(next());
    const std::string& header = next();
    const size_t comma = header.find(',');
    const int points = std::stoi(header.substr(0, comma));
    block.mark = header.substr(comma + 1);
    for (int p = 0; p < points; ++p) {
      const std::vector<double> yz = numbers_of(next(), ' ');
      if (yz.size() != 2) throw std::runtime_error("offset record without two numbers");
      block.offsets.push_back({yz[0], yz[1]});
    }
    off.blocks.push_back(block);
  }
  if (at != lines.size()) throw std::runtime_error("records after the last section");
  return off;
}

constexpr double kLength = 3e-6;  // metres: micrometre text, then floats of a few metres

// Checks every file of a complete run on `list`, made from `hull`.
void check_files(const rt::Scratch& here, const Hull& hull, const std::vector<HullPoint>& list,
                 const std::string& saved_name, int bow) {
  size_t points = 0;
  double x_min = INFINITY, x_max = -INFINITY, y_min = INFINITY, y_max = -INFINITY, z_min = INFINITY,
         z_max = -INFINITY;
  for (const Station& st : hull.stations)
    for (const HullPoint& p : st.girth) {
      ++points;
      x_min = std::min(x_min, p[0]), x_max = std::max(x_max, p[0]);
      y_min = std::min(y_min, p[1]), y_max = std::max(y_max, p[1]);
      z_min = std::min(z_min, p[2]), z_max = std::max(z_max, p[2]);
    }

  // TEST0.dat: the list as read, in metres, repeats included.
  const std::vector<std::string> raw = lines_of(here.read("TEST0.dat"));
  ASSERT_EQ(raw.size(), list.size() + 1);
  EXPECT_EQ(std::stod(raw[0]), double(list.size()));
  for (size_t i = 0; i < list.size(); ++i) {
    const std::vector<double> v = numbers_of(raw[i + 1], ',');
    ASSERT_EQ(v.size(), 3u);
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(v[a], list[i][a] / 1000, kLength) << "TEST0.dat line " << i + 2;
  }

  // TEST4.dat: extents, then the cleaned list, X falling from X_RANGE to 0.
  const std::vector<std::string> norm = lines_of(here.read("TEST4.dat"));
  ASSERT_EQ(norm.size(), points + 4);
  const std::vector<double> ranges = numbers_of(norm[0], ',');
  EXPECT_NEAR(ranges[0], x_max - x_min, kLength);
  EXPECT_NEAR(ranges[1], y_max - y_min, kLength);
  EXPECT_NEAR(ranges[2], z_max - z_min, kLength);
  EXPECT_EQ(std::stod(norm[3]), double(points));
  double previous_x = ranges[0];
  for (size_t i = 4; i < norm.size(); ++i) {
    const std::vector<double> p = numbers_of(norm[i], ',');
    EXPECT_LE(p[0], previous_x) << "TEST4.dat line " << i + 1;
    for (int a = 0; a < 3; ++a) {
      EXPECT_GE(p[a], 0);
      EXPECT_LE(p[a], ranges[a]);
    }
    previous_x = p[0];
  }
  EXPECT_EQ(numbers_of(norm[4], ',')[0], ranges[0]);
  EXPECT_EQ(numbers_of(norm.back(), ',')[0], 0);

  const Offsets check = read_offsets(here.read("TEST6.off"));
  const Offsets saved = read_offsets(here.read(saved_name));
  EXPECT_EQ(check.name, "\"points.csv\"");
  EXPECT_EQ(saved.name, "\"" + saved_name + "\"");
  const size_t sections = hull.stations.size();
  for (const Offsets* off : {&check, &saved}) {
    EXPECT_EQ(off->records, 3 + 2 * sections + points);
    ASSERT_EQ(off->blocks.size(), sections);
    ASSERT_EQ(off->dims.size(), 5u);
    EXPECT_NEAR(off->dims[0], x_max - x_min, kLength);   // LALL
    EXPECT_EQ(off->dims[1], off->dims[0]);               // LPP
    EXPECT_NEAR(off->dims[2], 2 * (z_max - z_min), 2 * kLength);  // BRTH
    EXPECT_NEAR(off->dims[3], y_max - y_min, kLength);   // DPTH
    EXPECT_EQ(off->dims[4], off->dims[3]);               // DRAFT
  }

  // Each block is one station: found by its station value (0 at the largest
  // X, 10 at the smallest), holding that station's points in girth order.
  std::vector<bool> seen(sections, false);
  for (size_t b = 0; b < sections; ++b) {
    const Block& block = check.blocks[b];
    // The mean X is a float running sum, so a section at X_RANGE may come
    // out a few float steps past 10.
    EXPECT_GE(block.station, 0);
    EXPECT_LE(block.station, 10 + 1e-5);
    if (b > 0 && bow == 2) {
      EXPECT_LT(block.station, check.blocks[b - 1].station);
    } else if (b > 0) {
      EXPECT_GT(block.station, check.blocks[b - 1].station);
    }
    const int number = bow == 1 ? int(sections - b) : int(b + 1);
    EXPECT_EQ(block.mark, number == int(sections) / 2 ? "\"M\"" : "\"Q\"") << "block " << b + 1;

    size_t k = 0;
    double best = INFINITY;
    for (size_t s = 0; s < sections; ++s) {
      double mean = 0;
      for (const HullPoint& p : hull.stations[s].girth) mean += p[0];
      mean /= hull.stations[s].girth.size();
      const double value = (x_max - mean) / (x_max - x_min) * 10;
      if (std::fabs(value - block.station) < best) best = std::fabs(value - block.station), k = s;
    }
    EXPECT_LT(best, 1e-4) << "block " << b + 1 << " station " << block.station;
    EXPECT_FALSE(seen[k]) << "two blocks for station " << k;
    seen[k] = true;
    const std::vector<HullPoint>& girth = hull.stations[k].girth;
    ASSERT_EQ(block.offsets.size(), girth.size()) << "block " << b + 1;
    for (size_t j = 0; j < girth.size(); ++j) {
      EXPECT_NEAR(block.offsets[j][0], girth[j][1] - y_min, kLength) << "block " << b + 1 << " point " << j + 1;
      EXPECT_NEAR(block.offsets[j][1], girth[j][2] - z_min, kLength) << "block " << b + 1 << " point " << j + 1;
    }

    // The saved file: the same block with heights that never fall.
    const Block& out = saved.blocks[b];
    EXPECT_EQ(out.station, block.station);
    EXPECT_EQ(out.mark, block.mark);
    ASSERT_EQ(out.offsets.size(), block.offsets.size());
    for (size_t j = 0; j < out.offsets.size(); ++j) {
      EXPECT_EQ(out.offsets[j][1], block.offsets[j][1]);
      EXPECT_GE(out.offsets[j][0], block.offsets[j][0]);
      if (j > 0) {
        EXPECT_GE(out.offsets[j][0], out.offsets[j - 1][0]) << "block " << b + 1 << " point " << j + 1;
      }
    }
  }
}

TEST(Hullsect, GeneratedWigleyHullEndToEnd) {
  const Hull hull = wigley(4.0, 0.4, 0.25, 15);
  const std::vector<HullPoint> list = measured(hull, 2024, 5);
  rt::Scratch here;
  here.write("points.csv", csv(list));
  const rt::Finished done = here.run(HULLSECT_BIN, {.answers = "points.csv\n2\ny\nwigley.OFF\n"});
  ASSERT_EQ(done.status, 0) << done.err;
  check_files(here, hull, list, "wigley.OFF", 2);
  const std::string& out = done.out;
  EXPECT_NE(out.find("読み込み中     :     140"), std::string::npos);
  EXPECT_NE(out.find("グループ分け中 :       9       15"), std::string::npos);
  EXPECT_NE(out.find("wigley.OFFをセーブしました"), std::string::npos);
}

TEST(Hullsect, PublishedHullFormsEndToEnd) {
  struct Case {
    const char* name;
    Hull hull;
    int bow;
  };
  const Case cases[] = {
      // Series 60 parent form, stations 7 to 19 (the end stations spread too
      // far along X to be one section each), 1 unit = 0.2 m.
      {"Series 60", reference("series60/offsets_", 7, 19, 0.2), 1},
      // DTMB 5415 main part, in metres as published.
      {"DTMB 5415", reference("dtmb5415/main_offsets_", 0, 20, 1.0), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<HullPoint> list = measured(c.hull, 5415, 4);
    rt::Scratch here;
    here.write("points.csv", csv(list));
    // A cancelled open, a wrong bow-side answer, a cancelled save: each
    // asked again.
    const std::string answers = "\npoints.csv\n3\n" + std::to_string(c.bow) + "\ny\n\nY\nhull.OFF\n";
    const rt::Finished done = here.run(HULLSECT_BIN, {.answers = answers});
    ASSERT_EQ(done.status, 0) << done.err;
    check_files(here, c.hull, list, "hull.OFF", c.bow);
  }
}

// The whole Series 60 form, its first and last rows the stern and stem
// profiles on the centreline (the stem a hundredth of a millimetre off it).
// Each station at its mean X, as an operator measures stations square
// across: both profiles come out from the bottom up with their heights as
// measured, and nothing is lifted. Named on the command line this time.
TEST(Hullsect, TheFullSeries60FormKeepsItsEndProfiles) {
  Hull hull = reference("series60/offsets_", 0, 20, 1.0);
  for (Station& st : hull.stations) {
    double mean = 0;
    for (const HullPoint& p : st.girth) mean += p[0] / double(st.girth.size());
    for (HullPoint& p : st.girth) p[0] = std::round(mean * 1e6) / 1e6;
  }
  const std::vector<HullPoint> list = measured(hull, 60, 3);
  rt::Scratch here;
  here.write("points.csv", csv(list));
  const rt::Finished done = here.run(HULLSECT_BIN, {.args = {"points.csv"}, .answers = "1\ny\nhull.OFF\n"});
  ASSERT_EQ(done.status, 0) << done.err;
  check_files(here, hull, list, "hull.OFF", 1);
  const Offsets check = read_offsets(here.read("TEST6.off")), saved = read_offsets(here.read("hull.OFF"));
  for (const Offsets* off : {&check, &saved}) {
    // The stern first (station 0 with the bow on the left), the stem last.
    EXPECT_EQ(off->blocks.front().offsets.front()[0], 0);
    EXPECT_EQ(off->blocks.front().offsets.back()[0], 2.606);
    EXPECT_EQ(off->blocks.back().offsets.front()[0], 0);
    EXPECT_EQ(off->blocks.back().offsets.back()[0], 2.606);
  }
  EXPECT_NE(done.out.find("断面 1 (断面位置 0) は点がみな中心線上にあるため"), std::string::npos) << done.out;
  EXPECT_NE(done.out.find("断面 21 (断面位置 10) は点がみな中心線上にあるため"), std::string::npos) << done.out;
  EXPECT_EQ(done.out.find("上げました"), std::string::npos) << done.out;
}

// The same form with every point where the grid has it: the raked end
// profiles spread over more X than 1/81 of the length and fall into pieces
// of a few points, each named with its count and spread, and the rule said.
TEST(Hullsect, RakedEndsAreNamedAsSmallSections) {
  const Hull hull = reference("series60/offsets_", 0, 20, 1.0);
  rt::Scratch here;
  here.write("points.csv", csv(measured(hull, 60, 0)));
  const rt::Finished done = here.run(HULLSECT_BIN, {.args = {"points.csv"}, .answers = "2\nn\n"});
  ASSERT_EQ(done.status, 0) << done.err;
  auto small_sections = [](const std::string& out) {
    std::vector<std::string> small;
    for (const std::string& line : lines_of(out))
      if (line.find("点しかありません") != std::string::npos) small.push_back(line);
    return small;
  };
  EXPECT_EQ(small_sections(done.out).size(), 9u) << done.out;
  EXPECT_NE(done.out.find("断面 30 (断面位置 0.027810356) は 3 点しかありません (ほかの断面はおおむね 20 点、"
                          "この断面の X の幅 167 mm)\n"),
            std::string::npos)
      << done.out;
  EXPECT_NE(done.out.find("\n断面のまとめ方: 最初の点から X の差が 390.6 mm (X の範囲の1/81) 以内の点を1断面とします "
                          "(--group-tolerance MM で変えられます)\n"),
            std::string::npos);
  // A wider tolerance, given for such a list, leaves fewer and larger pieces.
  const rt::Finished wider =
      here.run(HULLSECT_BIN, {.args = {"--group-tolerance", "1500", "points.csv"}, .answers = "2\nn\n"});
  ASSERT_EQ(wider.status, 0) << wider.err;
  EXPECT_EQ(small_sections(wider.out).size(), 1u) << wider.out;
  EXPECT_NE(wider.out.find("グループ分け中 :      17"), std::string::npos) << wider.out;
  EXPECT_NE(wider.out.find("\n断面のまとめ方: 最初の点から X の差が 1500 mm (--group-tolerance) 以内の点を1断面とします\n"),
            std::string::npos);
}

TEST(Hullsect, AFaultEndsTheRunWithTheErrorBox) {
  rt::Scratch here;
  here.write("points.csv", "1,2,3\n4,5x,6\n");
  const rt::Finished done = here.run(HULLSECT_BIN, {.answers = "points.csv\n2\n"});
  EXPECT_EQ(done.status, 2);
  EXPECT_EQ(done.err,
            "続行不可能なエラーが発生しました hullsect [1行]\npoints.csv 2行目: 数値として読めない項目 \"5x\"\n");
  EXPECT_FALSE(std::filesystem::exists(here.folder() / "TEST0.dat"));
}

}  // namespace
