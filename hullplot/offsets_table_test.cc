#include "hullplot/offsets_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "hull/offsets_fixture.h"
#include "hullplot/driver.h"
#include "tests/testkit/reference_plans.h"
#include "runtime/maths/big_float.h"
#include "runtime/number_text.h"
#include "runtime/testkit/testing.h"

namespace hullplot {
namespace {

// 192 bits: a sum of floats is exact, a quotient off by a few units in a
// place far below any float's.
constexpr int kLimbs = 6;
rt::BigFloat big(double v) { return rt::BigFloat(kLimbs, v); }

// A crossing as the test finds it: the exact offset, held to the program's
// float.
struct Expected {
  size_t section;
  std::string line;
  float level;
  rt::BigFloat offset;
};

// The crossings of one polyline with one level, found segment by segment
// and independently of the program's walk over the points: each closed
// segment meets the level in nothing, a point (an end, or inside it, at the
// exact rational place), or the whole segment. Pieces that share a point of
// the polyline form one stretch of the intersection; a stretch gives its
// first and last point, once when they are the same.
std::vector<rt::BigFloat> intersections(const std::vector<float>& along, const std::vector<float>& across,
                                        float along_base, float across_base, float level) {
  struct Piece {
    long first_vertex, last_vertex;  // -1 for a point inside a segment
    rt::BigFloat start, end;
  };
  std::vector<Piece> pieces;
  const rt::BigFloat L = big(level);
  auto u = [&](size_t i) { return big(along[i]) - big(along_base) - L; };
  auto v = [&](size_t i) { return big(across[i]) - big(across_base); };
  const size_t n = along.size();
  if (n == 1 && u(0).is_zero()) pieces.push_back({0, 0, v(0), v(0)});
  for (size_t i = 0; i + 1 < n; ++i) {
    const rt::BigFloat u0 = u(i), u1 = u(i + 1);
    const long a = long(i), b = long(i + 1);
    if (u0.is_zero() && u1.is_zero()) {
      pieces.push_back({a, b, v(i), v(i + 1)});
    } else if (u0.is_zero()) {
      pieces.push_back({a, a, v(i), v(i)});
    } else if (u1.is_zero()) {
      pieces.push_back({b, b, v(i + 1), v(i + 1)});
    } else if (u0.negative() != u1.negative()) {
      const rt::BigFloat at = v(i) + (v(i + 1) - v(i)) * (-u0 / (u1 - u0));
      pieces.push_back({-1, -1, at, at});
    }
  }
  std::vector<rt::BigFloat> out;
  for (size_t p = 0; p < pieces.size();) {
    size_t q = p;
    while (q + 1 < pieces.size() && pieces[q].last_vertex >= 0 && pieces[q + 1].first_vertex == pieces[q].last_vertex)
      ++q;
    out.push_back(pieces[p].start);
    if (!(pieces[q].end - pieces[p].start).is_zero()) out.push_back(pieces[q].end);
    p = q + 1;
  }
  return out;
}

struct Row {
  size_t section;  // 0 for a closure's row
  float station, x;
  std::string line;
  float level, offset;
};

// The crossings' rows; the closures' rows, which come after them with no
// section, go to `closures`.
std::vector<Row> rows_of(const std::string& csv, std::vector<Row>* closures = nullptr) {
  std::vector<std::string> lines = rt::lines_of(csv);
  EXPECT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "section,station,x_m,line,level_m,offset_m");
  std::vector<Row> rows;
  for (size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string> item;
    for (size_t start = 0;;) {
      const size_t comma = lines[i].find(',', start);
      item.push_back(lines[i].substr(start, comma - start));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    EXPECT_EQ(item.size(), 6u) << lines[i];
    if (item.size() != 6) continue;
    auto number = [&](const std::string& text) {
      std::optional<float> v = rt::parse_number(text);
      EXPECT_TRUE(v) << lines[i];
      return v.value_or(0);
    };
    const Row row{item[0].empty() ? 0 : size_t(std::stoul(item[0])), number(item[1]), number(item[2]), item[3],
                  number(item[4]), number(item[5])};
    if (row.section == 0) {
      if (closures) closures->push_back(row);
    } else {
      EXPECT_TRUE(!closures || closures->empty()) << "a crossing after the closures: " << lines[i];
      rows.push_back(row);
    }
  }
  return rows;
}

// k × spacing from zero while `keep` holds, each the float of its decimal.
template <class Keep>
std::vector<float> levels_up(int first, int spacing_mm, Keep keep) {
  std::vector<float> out;
  for (int k = first;; ++k) {
    char text[32];
    std::snprintf(text, sizeof text, "%d.%03d", k * spacing_mm / 1000, k * spacing_mm % 1000);
    const float m = *rt::parse_number(text);
    if (!keep(m)) break;
    out.push_back(m);
  }
  return out;
}

struct Fixture {
  std::string what;
  std::string offsets;  // the file's text
  int waterline_mm, buttock_mm;
  std::optional<std::string> draught = {};
};

// Runs hullplot on the fixture and holds every row of its table against the
// independent intersections, in their order, none left out and none added.
void check_table(const Fixture& f) {
  SCOPED_TRACE(f.what);
  rt::InMemoryRun run("hullplot");
  run.disk.files["hull.OFF"] = f.offsets;
  ASSERT_EQ(hullplot::run(run.rt, {"hull.OFF", f.draught, std::to_string(f.waterline_mm),
                                   std::to_string(f.buttock_mm), {}}),
            0)
      << run.term.err;
  std::vector<Row> closures;
  const std::vector<Row> rows = rows_of(run.disk.files.at("hull-offsets.csv"), &closures);

  const hull::Offsets off = hull::offsets_of("hull.OFF", f.offsets);
  float lowest = INFINITY, highest = -INFINITY, widest = 0;
  for (const hull::Section& s : off.sections)
    for (size_t j = 0; j < s.Y3D.size(); ++j) {
      lowest = std::min(lowest, s.Y3D[j]);
      highest = std::max(highest, s.Y3D[j]);
      widest = std::max(widest, s.Z3D[j]);
    }
  const float depth = float(double(highest) - double(lowest));
  std::vector<float> waterlines = levels_up(0, f.waterline_mm, [&](float h) { return h <= depth; });
  if (f.draught) {
    const float T = *rt::parse_number(*f.draught);
    if (std::find(waterlines.begin(), waterlines.end(), T) == waterlines.end()) waterlines.push_back(T);
    std::sort(waterlines.begin(), waterlines.end());
  }
  const std::vector<float> buttocks = levels_up(1, f.buttock_mm, [&](float b) { return b < widest; });

  std::vector<Expected> expected;
  for (size_t i = 0; i < off.sections.size(); ++i) {
    const hull::Section& s = off.sections[i];
    for (float level : waterlines)
      for (const rt::BigFloat& at : intersections(s.Y3D, s.Z3D, lowest, 0, level))
        expected.push_back({i + 1, "waterline", level, at});
    for (float level : buttocks)
      for (const rt::BigFloat& at : intersections(s.Z3D, s.Y3D, 0, lowest, level))
        expected.push_back({i + 1, "buttock", level, at});
  }

  ASSERT_EQ(rows.size(), expected.size());
  for (size_t r = 0; r < rows.size(); ++r) {
    const Row& got = rows[r];
    const Expected& want = expected[r];
    SCOPED_TRACE("row " + std::to_string(r + 2));
    ASSERT_EQ(got.section, want.section);
    ASSERT_EQ(got.line, want.line);
    ASSERT_EQ(got.level, want.level);
    const hull::Section& s = off.sections[got.section - 1];
    EXPECT_EQ(got.station, s.CSD);
    EXPECT_NEAR(got.x, double(s.CSD) * off.LPP / 10, 1e-6 * off.LPP);
    // The float at the crossing is one of the two on either side of the
    // exact offset.
    const double exact = want.offset.nearest();
    const float below = std::nextafter(float(exact), -INFINITY), above = std::nextafter(float(exact), INFINITY);
    EXPECT_TRUE(got.offset >= below && got.offset <= above)
        << got.offset << " for the exact " << rt::number_text(float(exact));
  }
  // The closures' rows (lines_test.cc holds where they lie): each of a
  // level, its station its x's.
  for (const Row& c : closures) {
    const std::vector<float>& levels = c.line == "waterline" ? waterlines : buttocks;
    EXPECT_NE(std::find(levels.begin(), levels.end(), c.level), levels.end()) << c.line << " " << c.level;
    EXPECT_NEAR(c.station, c.x / off.LPP * 10, 1e-5);
  }
}

std::string number(double v) { return rt::number_text(float(v)); }

// An offsets file of sections, each given by its station and its points
// (height, half-breadth) in girth order.
std::string offsets_file(float L, float B, float D, const std::vector<std::pair<float, std::vector<std::pair<float, float>>>>& sections) {
  std::string out = "\"hull.OFF\"\n" + number(L) + "," + number(L) + "," + number(B) + "," + number(D) + "," +
                    number(D) + "\n" + std::to_string(sections.size()) + "\n";
  for (size_t i = 0; i < sections.size(); ++i) {
    out += number(sections[i].first) + "\n" + std::to_string(sections[i].second.size()) +
           (i == sections.size() / 2 ? ",\"M\"\n" : ",\"Q\"\n");
    for (auto [y, z] : sections[i].second) out += number(y) + " " + number(z) + "\n";
  }
  return out;
}

// A Wigley hull 4 m long, 0.4 m broad, 0.25 m deep: 21 points a section from
// the keel up, some exactly at a waterline (0.1, 0.2).
std::string wigley() {
  std::vector<std::pair<float, std::vector<std::pair<float, float>>>> sections;
  for (int st = 1; st <= 9; ++st) {
    const double xi = st / 5.0 - 1;
    std::vector<std::pair<float, float>> points;
    for (int k = 0; k <= 20; ++k) {
      const double y = 0.0125 * k, zeta = (0.25 - y) / 0.25;
      points.push_back({float(y), float(0.2 * (1 - xi * xi) * (1 - zeta * zeta))});
    }
    sections.push_back({float(st), points});
  }
  return offsets_file(4, 0.4f, 0.25f, sections);
}

// A hard-chine hull: flat bottom on the base, a chine, straight topsides; a
// section whose side stands straight on a buttock; and a bare transom of one
// point that no level meets.
std::string hard_chine() {
  return offsets_file(3, 0.8f, 0.5f,
                      {{0, {{0.23f, 0.07f}}},
                       {2, {{0, 0}, {0, 0.2f}, {0.1f, 0.2f}, {0.3f, 0.2f}, {0.5f, 0.25f}}},
                       {5, {{0, 0}, {0, 0.25f}, {0.05f, 0.35f}, {0.5f, 0.4f}}},
                       {8, {{0.02f, 0}, {0.12f, 0.3f}, {0.5f, 0.38f}}}});
}

// Sections that a waterline crosses more than once: a bulb below a waterline
// that falls back, and topsides that tumble home across buttocks.
std::string crossed_twice() {
  return offsets_file(2, 0.6f, 0.6f,
                      {{3, {{0, 0}, {0.2f, 0.15f}, {0.35f, 0.25f}, {0.5f, 0.3f}, {0.6f, 0.22f}}},
                       {9, {{0, 0}, {0.15f, 0.12f}, {0.3f, 0.15f}, {0.2f, 0.05f}, {0.45f, 0.1f}, {0.6f, 0.2f}}}});
}

TEST(OffsetsTable, EveryRowAgainstAnIndependentIntersection) {
  for (const Fixture& f : {
           Fixture{"Wigley", wigley(), 20, 50},
           Fixture{"Wigley, design waterline", wigley(), 20, 50, "0.17"},
           Fixture{"hard chine", hard_chine(), 50, 100},
           Fixture{"crossed twice", crossed_twice(), 100, 50},
       })
    check_table(f);
}

TEST(OffsetsTable, ThePublishedHulls) {
  for (const ReferencePlan& plan : reference_plans()) check_table({plan.hull, plan.offsets, 50, 50});
}

}  // namespace
}  // namespace hullplot
