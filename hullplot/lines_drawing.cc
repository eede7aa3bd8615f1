#include "hullplot/lines_drawing.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "hull/offsets_input.h"
#include "hull/svg.h"
#include "hullplot/body_plan.h"
#include "hullplot/fair_curve.h"

namespace hullplot {

namespace {

using svg::px;

constexpr double kRing = 0.5;      // a crossing's ring, radius, in the profile and the plan
constexpr double kBodyRing = 0.3;  // in the body plan, where the sections crowd

constexpr const char* kWaterlineColour = "#0030c0";
constexpr const char* kWaterlineGrid = "#9db0e8";
constexpr const char* kButtockColour = "#c00020";
constexpr const char* kButtockGrid = "#eba8b4";
constexpr const char* kStationGrid = "#a0a0a0";

// Where the views put the hull, in the paper's millimetres.
struct Place {
  Layout l;
  double xmin = 0;  // the hull's x at the views' left end
  double length = 0, depth = 0, half_breadth = 0;
  double station_label_mm = 0;  // the widest station label
  double x(double xm) const { return l.left + (xm - xmin) * l.k; }
  double y(double height) const { return l.base - height * l.k; }  // the profile
  double body_y(double height) const { return l.body_base - height * l.k; }
  double plan_y(double half) const { return l.plan_centreline - half * l.k; }
  double body_x(double half, bool left) const { return l.body_centreline + (left ? -half : half) * l.k; }
  double left_end() const { return x(xmin); }
  double right_end() const { return x(xmin + length); }
};

// Said at an end of the profile whose closing was not measured.
constexpr const char* kNotMeasured = "端部未計測";

std::string polyline(const std::vector<Point>& points) {
  std::string out = "<polyline points=\"";
  for (size_t i = 0; i < points.size(); ++i) out += (i ? " " : "") + px(points[i].x) + "," + px(points[i].y);
  return out + "\"/>\n";
}

std::string ring(Point p, double r = kRing) {
  return "<circle cx=\"" + px(p.x) + "\" cy=\"" + px(p.y) + "\" r=\"" + px(r) + "\"/>\n";
}

// One line's crossings as the views go along the length, the j-th of each
// section on the j-th branch (a level that a section crosses twice gives a
// second branch there), each branch cut into runs where a section misses
// it or stands at the same station as the one before.
class Runs {
 public:
  explicit Runs(std::string attrs) : attrs_(std::move(attrs)) {}

  // The j-th crossing of the section at place `at` along the length, or,
  // not ringed, where its run closes on the outline beside it (Closure).
  void add(size_t j, size_t at, Point p, bool crossing = true) {
    if (j >= runs_.size()) runs_.resize(j + 1);
    Run& r = runs_[j];
    if (!r.points.empty() && (at > r.last + 1 || !(p.x > r.points.back().x))) flush(r);
    r.points.push_back(p);
    r.ringed.push_back(crossing);
    r.last = at;
  }

  // Ends the j-th branch's run: after a closure, which nothing follows.
  void end(size_t j) {
    if (j < runs_.size()) flush(runs_[j]);
  }

  // The curves as SVG paths, and the rings of every crossing.
  void finish(std::string& curves, std::string& rings) {
    for (Run& r : runs_) flush(r);
    curves += curves_;
    rings += rings_;
  }

 private:
  struct Run {
    std::vector<Point> points;
    std::vector<bool> ringed;
    size_t last = 0;
  };

  void flush(Run& r) {
    if (r.points.size() >= 2) curves_ += "<path" + attrs_ + " d=\"" + path_data(fair_curve(r.points)) + "\"/>\n";
    for (size_t i = 0; i < r.points.size(); ++i)
      if (r.ringed[i]) rings_ += ring(r.points[i]);
    r.points.clear();
    r.ringed.clear();
  }

  std::string attrs_;
  std::vector<Run> runs_;
  std::string curves_, rings_;
};

// A section's crossings of one kind, by level and then in girth order, each
// onto its level's runs: the j-th crossing of a level on its j-th branch.
template <class Place>
void add_crossings(const std::vector<Crossing>& crossings, size_t at, std::vector<Runs>& runs, Place place) {
  size_t j = 0;
  for (size_t c = 0; c < crossings.size(); ++c) {
    j = c > 0 && crossings[c - 1].level == crossings[c].level ? j + 1 : 0;
    runs[crossings[c].level].add(j, at, place(crossings[c].offset_m));
  }
}

// The closures of one family's runs beside the section `s` at place `at`,
// on the side `towards_high`: onto the first branch of their level's runs
// before or after its crossing, `place` giving the point of an x and an
// offset; a transom's, square across at the section itself, as a straight
// line from its crossing to the centreline, onto `square`.
template <class Place>
void add_closures(const Lines& lines, Family family, const SectionLines& s, bool towards_high, size_t at,
                  std::vector<Runs>& runs, Place place, std::string& square) {
  const std::vector<Crossing>& crossings = family == Family::kWaterlines ? s.waterlines : s.buttocks;
  for (const Closure& c : lines.closures) {
    if (c.family != family || c.section != s.section || c.towards_high != towards_high) continue;
    if (c.meets == Meets::kTransom) {
      for (const Crossing& x : crossings)
        if (x.level == c.level) {
          const Point from = place(s.x, x.offset_m), to = place(c.x, c.offset_m);
          square += svg::line(from.x, from.y, to.x, to.y);
          break;
        }
      continue;
    }
    runs[c.level].add(0, at, place(c.x, c.offset_m), false);
    if (towards_high) runs[c.level].end(0);
  }
}

// The curves of `runs` in one group and their rings, thinner, in another.
std::string finish(std::vector<Runs>& runs, std::string_view id, std::string_view rings_id, std::string_view colour,
                   double width) {
  std::string curves, rings;
  for (Runs& r : runs) r.finish(curves, rings);
  return group(id, stroke(colour, width), curves) + group(rings_id, stroke(colour, 0.13), rings);
}

constexpr const char* kChain = "stroke-dasharray=\"6 1.2 1 1.2\"";

struct Drawn {
  std::string profile, plan, body;
  std::vector<Label> labels;
};

// The midship mark, a circle crossed, centred at (x, y).
std::string midship_mark(double x, double y) {
  constexpr double r = 1.2, d = r * 0.7071;
  return "<circle cx=\"" + px(x) + "\" cy=\"" + px(y) + "\" r=\"" + px(r) + "\"/>\n" +
         svg::line(x - d, y - d, x + d, y + d) + svg::line(x - d, y + d, x + d, y - d);
}

// The station grid through the profile and the plan, the perpendiculars at
// stations 0 and 10, and their labels under the plan: every station's, in
// the rows the layout chose (lines_sheet.h); the midship mark under the
// section nearest amidships.
void stations(const Lines& lines, const hull::Offsets& off, const Place& at, std::optional<size_t> amidships,
              Drawn& d) {
  std::string prof, plan;
  std::vector<Label> row;
  for (size_t i : lines.by_station) {
    const SectionLines& s = lines.sections[i];
    const double x = at.x(s.x);
    prof += svg::line(x, at.y(0), x, at.y(at.depth));
    plan += svg::line(x, at.plan_y(0), x, at.plan_y(at.half_breadth));
    row.push_back({x, 0, 0, kLabelSize, station_text(s.station), "station"});
  }
  const StationRows rows = at.l.station_rows;
  // Stations closer than even two rows of turned labels allow lose the
  // labels that would meet others.
  for (Label& l : station_labels(std::move(row), rows, at.plan_y(0), at.station_label_mm).labels)
    d.labels.push_back(std::move(l));

  std::string perpendiculars;
  std::vector<Label> ends;
  // Named by station: which of them is the bow the offsets file does not say.
  for (auto [xm, name] : {std::pair{0.0, "St. 0"}, std::pair{double(off.LPP), "St. 10"}}) {
    const double x = at.x(xm);
    // A millimetre past each view, clear of the titles and labels beside it.
    perpendiculars += svg::line(x, at.y(at.depth) - 1, x, at.y(0) + 1);
    perpendiculars += svg::line(x, at.plan_y(at.half_breadth) - 1, x, at.plan_y(0) + 1);
    ends.push_back({x, at.plan_y(0) + perpendicular_row(rows, at.station_label_mm), 0, kLabelSize, name, "perpendicular"});
  }
  d.profile += group("profile-stations", stroke(kStationGrid, 0.13), prof);
  d.plan += group("plan-stations", stroke(kStationGrid, 0.13), plan);
  d.profile += group("perpendiculars", stroke("#000000", 0.18, kChain), perpendiculars);
  const std::vector<Label> kept = keep_apart(std::move(ends), true);
  for (const Label& l : kept) d.labels.push_back(l);
  if (amidships) {
    const double x = at.x(lines.sections[*amidships].x);
    const double y = at.plan_y(0) + perpendicular_row(rows, at.station_label_mm) - 0.9;
    const Box mark{x - 1.2, y - 1.2, x + 1.2, y + 1.2};
    if (std::none_of(kept.begin(), kept.end(), [&](const Label& l) { return l.box().meets(mark); }))
      d.plan += group("midship-mark", stroke("#000000", 0.18), midship_mark(x, y));
  }
}

// The profile: the waterlines and the baseline as its grid, the buttocks,
// the keel line and the sheer line through the sections' crossings.
void profile(const Lines& lines, const Place& at, Drawn& d) {
  const Levels& lv = lines.levels;
  std::string grid, dwl;
  std::vector<Label> column;
  for (size_t i = 0; i < lv.waterlines.size(); ++i) {
    const double y = at.y(lv.waterlines[i]);
    if (lv.design_waterline == i) {
      dwl += svg::line(at.left_end(), y, at.right_end(), y);
      d.labels.push_back({at.right_end() + kLabelGap, beside(y), 1, kLabelSize, "DWL", "design-waterline"});
    } else if (lv.waterlines[i] != 0) {
      grid += svg::line(at.left_end(), y, at.right_end(), y);
    }
    column.push_back({at.left_end() - kLabelGap, beside(y), -1, kLabelSize, number(lv.waterlines[i]), "waterline"});
  }
  d.profile += group("profile-waterlines", stroke(kWaterlineGrid, 0.13), grid);
  if (!dwl.empty()) d.profile += group("profile-design-waterline", stroke(kWaterlineColour, 0.35), dwl);
  d.profile += "<line id=\"profile-baseline\" " + stroke("#000000", 0.35) + " x1=\"" + px(at.left_end()) +
               "\" y1=\"" + px(at.y(0)) + "\" x2=\"" + px(at.right_end()) + "\" y2=\"" + px(at.y(0)) + "\"/>\n";
  for (Label& l : keep_apart(std::move(column), false)) d.labels.push_back(std::move(l));

  std::vector<Runs> buttocks;
  for (float b : lv.buttocks) buttocks.emplace_back(" class=\"buttock\" data-level=\"" + number(b) + "\"");
  auto point = [&](double xm, float height) { return Point{at.x(xm), at.y(height)}; };
  std::string square;
  for (size_t at_i = 0; at_i < lines.by_station.size(); ++at_i) {
    const SectionLines& s = lines.sections[lines.by_station[at_i]];
    const double x = at.x(s.x);
    add_closures(lines, Family::kButtocks, s, false, at_i, buttocks, point, square);
    add_crossings(s.buttocks, at_i, buttocks, [&](float offset) { return Point{x, at.y(offset)}; });
    add_closures(lines, Family::kButtocks, s, true, at_i, buttocks, point, square);
  }
  d.profile += finish(buttocks, "buttocks", "buttock-crossings", kButtockColour, 0.25);
  // The keel and sheer lines through the sections with breadth, and the
  // ends: a profile from the keel up to the sheer, a transom's edge.
  Runs keel(" id=\"keel-line\""), sheer(" id=\"sheer-line\"");
  const hull::Outline& o = lines.outline;
  for (size_t k = 0; k < o.keel.size(); ++k) {
    keel.add(0, k, point(o.keel[k].x, o.keel[k].height));
    sheer.add(0, k, point(o.sheer[k].x, o.sheer[k].height));
  }
  std::vector<Runs> edges;
  edges.push_back(std::move(keel));
  edges.push_back(std::move(sheer));
  d.profile += finish(edges, "keel-and-sheer", "keel-and-sheer-points", "#000000", 0.35);
  std::string profiles, transoms;
  for (const auto& [end, low] : {std::pair{&o.low, true}, std::pair{&o.high, false}}) {
    if (end->shape == hull::EndShape::kProfile) {
      std::vector<Point> path;
      if (!o.keel.empty()) path.push_back(point((low ? o.keel.front() : o.keel.back()).x,
                                                (low ? o.keel.front() : o.keel.back()).height));
      for (const hull::ProfilePoint& p : end->profile) path.push_back(point(p.x, p.height));
      if (!o.sheer.empty()) path.push_back(point((low ? o.sheer.front() : o.sheer.back()).x,
                                                 (low ? o.sheer.front() : o.sheer.back()).height));
      profiles += polyline(path);
    } else if (end->shape == hull::EndShape::kTransom) {
      const Point a = point(end->x, end->profile.front().height), b = point(end->x, end->profile.back().height);
      transoms += svg::line(a.x, a.y, b.x, b.y);
    } else if (end->shape == hull::EndShape::kOpen) {
      // Nothing measured beyond the end section: said, not drawn.
      const double mid = (double(end->profile.front().height) + double(end->profile.back().height)) / 2;
      d.labels.push_back({at.x(end->x) + (low ? 1 : -1), beside(at.y(mid)), low ? 1 : -1, kLabelSize, kNotMeasured,
                          "not-measured"});
    }
  }
  if (!profiles.empty()) d.profile += group("end-profiles", stroke("#000000", 0.35, "stroke-linejoin=\"round\""), profiles);
  if (!transoms.empty()) d.profile += group("profile-transom", stroke("#000000", 0.5), transoms);
}

// The half-breadth plan: the buttocks and the centreline as its grid, the
// waterlines and the deck edge (each section's top) through the crossings.
void plan(const Lines& lines, const Place& at, Drawn& d) {
  const Levels& lv = lines.levels;
  std::string grid;
  std::vector<Label> column;
  column.push_back({at.left_end() - kLabelGap, beside(at.plan_y(0)), -1, kLabelSize, "CL", "centreline"});
  for (float b : lv.buttocks) {
    const double y = at.plan_y(b);
    grid += svg::line(at.left_end(), y, at.right_end(), y);
    column.push_back({at.left_end() - kLabelGap, beside(y), -1, kLabelSize, number(b), "buttock"});
  }
  d.plan += group("plan-buttocks", stroke(kButtockGrid, 0.13), grid);
  d.plan += "<line id=\"plan-centreline\" " + stroke("#000000", 0.18, kChain) + " x1=\"" + px(at.left_end() - 1) +
            "\" y1=\"" + px(at.plan_y(0)) + "\" x2=\"" + px(at.right_end() + 1) + "\" y2=\"" + px(at.plan_y(0)) +
            "\"/>\n";
  for (Label& l : keep_apart(std::move(column), false)) d.labels.push_back(std::move(l));

  std::vector<Runs> waterlines;
  for (size_t i = 0; i < lv.waterlines.size(); ++i)
    waterlines.emplace_back(" class=\"waterline" + std::string(lv.design_waterline == i ? " design" : "") +
                            "\" data-level=\"" + number(lv.waterlines[i]) + "\"");
  auto point = [&](double xm, float half) { return Point{at.x(xm), at.plan_y(half)}; };
  std::string square;
  for (size_t at_i = 0; at_i < lines.by_station.size(); ++at_i) {
    const SectionLines& s = lines.sections[lines.by_station[at_i]];
    const double x = at.x(s.x);
    add_closures(lines, Family::kWaterlines, s, false, at_i, waterlines, point, square);
    add_crossings(s.waterlines, at_i, waterlines, [&](float offset) { return Point{x, at.plan_y(offset)}; });
    add_closures(lines, Family::kWaterlines, s, true, at_i, waterlines, point, square);
  }
  d.plan += finish(waterlines, "waterlines", "waterline-crossings", kWaterlineColour, 0.25);
  if (!square.empty()) d.plan += group("waterline-square-ends", stroke(kWaterlineColour, 0.25), square);
  // The deck edge through the sections with breadth, on to a profile's head
  // on the centreline; a transom straight across.
  const hull::Outline& o = lines.outline;
  std::vector<Runs> deck;
  deck.emplace_back(" id=\"deck-line\"");
  for (size_t k = 0; k < o.sheer.size(); ++k) deck[0].add(0, k, point(o.sheer[k].x, o.sheer[k].half_breadth));
  d.plan += finish(deck, "deck", "deck-points", "#000000", 0.35);
  std::string heads, transoms;
  for (const auto& [end, low] : {std::pair{&o.low, true}, std::pair{&o.high, false}}) {
    if (end->shape == hull::EndShape::kProfile && !o.sheer.empty()) {
      const hull::EdgePoint& e = low ? o.sheer.front() : o.sheer.back();
      heads += polyline({point(e.x, e.half_breadth), point(end->profile.back().x, 0)});
    } else if (end->shape == hull::EndShape::kTransom) {
      const Point a = point(end->x, 0), b = point(end->x, end->transom.back().half_breadth);
      transoms += svg::line(a.x, a.y, b.x, b.y);
    }
  }
  if (!heads.empty()) d.plan += group("deck-to-profile", stroke("#000000", 0.35), heads);
  if (!transoms.empty()) d.plan += group("plan-transom", stroke("#000000", 0.5), transoms);
}

// The sides of the body plan a section is drawn on: the sections short of
// amidships on the left, as the profile has them, those past it on the
// right, and the section at amidships on both.
struct Sides {
  bool left = false, right = false;
};

Sides sides_of(const Lines& lines, const SectionLines& s, std::optional<size_t> amidships) {
  if (!amidships) return {on_left(s.station), !on_left(s.station)};
  const double mid = lines.sections[*amidships].x;
  return {s.x <= mid, s.x >= mid};
}

// The body plan's station labels of one side over the sections' tops (their
// sheer points): turned to read upwards, by the tops from the centreline
// outwards, as near above their tops as a pitch along the row lets them,
// in one row or two by turns; a leader from each down to its section's
// top. Labels in order over tops in order keep the leaders from crossing,
// and in two rows each upper leader passes between two lower labels.
void section_labels(std::vector<std::pair<Point, std::string>> tops, bool left, const Place& at, Drawn& d,
                    std::string& leaders) {
  const double centre = at.l.body_centreline;
  auto out = [&](double x) { return left ? centre - x : x - centre; };  // outwards from the centreline
  std::sort(tops.begin(), tops.end(), [&](const auto& a, const auto& b) { return out(a.first.x) < out(b.first.x); });
  const int rows = at.l.body_label_rows;
  const double pitch = (kLabelSize + kTurnedGap) / rows, least = kLabelSize / 2 + kTurnedGap;
  // Clusters of labels a pitch apart, each centred on its tops, merged
  // while they would come closer: the row's labels as near their tops as
  // the pitch allows, none across the centreline.
  struct Cluster {
    size_t first = 0, count = 0;
    double sum = 0;  // of each top's place less its offset in the cluster
  };
  auto start = [&](const Cluster& c) { return std::max(least, c.sum / double(c.count)); };
  std::vector<Cluster> clusters;
  for (size_t i = 0; i < tops.size(); ++i) {
    clusters.push_back({i, 1, out(tops[i].first.x)});
    while (clusters.size() > 1) {
      Cluster& prev = clusters[clusters.size() - 2];
      const Cluster& last = clusters.back();
      if (start(prev) + double(prev.count) * pitch <= start(last)) break;
      prev.sum += last.sum - double(last.count) * double(prev.count) * pitch;
      prev.count += last.count;
      clusters.pop_back();
    }
  }
  const double bottom = at.body_y(at.depth) - kLeaderRoom;
  const double row_height = (at.l.body_band - kLeaderRoom) / rows;
  for (const Cluster& c : clusters) {
    for (size_t k = 0; k < c.count; ++k) {
      const size_t i = c.first + k;
      const double u = start(c) + double(k) * pitch;
      const double x = left ? centre - u : centre + u;
      const double y = bottom - double(i % size_t(rows)) * row_height;
      Label l{x + 0.36 * kLabelSize, y, 1, kLabelSize, tops[i].second, "section"};
      l.turned = true;
      d.labels.push_back(std::move(l));
      leaders += svg::line(x, y + 0.3, tops[i].first.x, tops[i].first.y);
    }
  }
}

// The body plan: the sections as measured, on the waterline and buttock
// grid, with their crossings ringed lightly enough that a narrow body plan
// still reads, each labelled with its station, the section nearest
// amidships heavier.
void body(const hull::Offsets& off, const Lines& lines, const Place& at, std::optional<size_t> amidships, Drawn& d) {
  const Levels& lv = lines.levels;
  const double left = at.body_x(at.half_breadth, true), right = at.body_x(at.half_breadth, false);
  std::string wl, bt;
  std::vector<Label> column, row;
  for (size_t i = 0; i < lv.waterlines.size(); ++i) {
    const double y = at.body_y(lv.waterlines[i]);
    wl += svg::line(left, y, right, y);
    column.push_back({right + kLabelGap, beside(y), 1, kLabelSize, number(lv.waterlines[i]), "waterline"});
  }
  row.push_back({at.body_x(0, false), at.body_y(0) + 3.6, 0, kLabelSize, "CL", "centreline"});
  for (float b : lv.buttocks) {
    for (bool mirrored : {false, true}) {
      const double x = at.body_x(b, mirrored);
      bt += svg::line(x, at.body_y(0), x, at.body_y(at.depth));
      row.push_back({x, at.body_y(0) + 3.6, 0, kLabelSize, number(b), "buttock"});
    }
  }
  d.body += group("body-waterlines", stroke(kWaterlineGrid, 0.13), wl);
  d.body += group("body-buttocks", stroke(kButtockGrid, 0.13), bt);
  const double cx = at.body_x(0, false);
  d.body += "<line id=\"body-centreline\" " + stroke("#000000", 0.18, kChain) + " x1=\"" + px(cx) + "\" y1=\"" +
            px(at.body_y(at.depth) - 1) + "\" x2=\"" + px(cx) + "\" y2=\"" + px(at.body_y(0) + 1) + "\"/>\n";
  for (Label& l : keep_apart(std::move(column), false)) d.labels.push_back(std::move(l));
  for (Label& l : keep_apart(std::move(row), true)) d.labels.push_back(std::move(l));

  std::string curves, rings;
  std::vector<std::pair<Point, std::string>> tops[2];  // left, right
  for (const SectionLines& s : lines.sections) {
    const hull::Section& sec = off.sections[s.section];
    if (sec.Y3D.empty()) continue;
    const Sides sides = sides_of(lines, s, amidships);
    const bool middle = amidships && lines.sections[*amidships].section == s.section;
    for (bool mirrored : {true, false}) {
      if (!(mirrored ? sides.left : sides.right)) continue;
      auto point = [&](double half, double height) { return Point{at.body_x(half, mirrored), at.body_y(height)}; };
      const std::string attrs = " class=\"" + std::string(sec.CSN == "M" ? "M" : "Q") +
                                (middle ? " amidships" : "") + "\" data-station=\"" + number(sec.CSD) + "\"";
      if (sec.Y3D.size() == 1) {
        const Point p = point(sec.Z3D[0], double(sec.Y3D[0]) - lv.base);
        curves += "<circle" + attrs + " fill=\"#000000\" stroke=\"none\" cx=\"" + px(p.x) + "\" cy=\"" + px(p.y) +
                  "\" r=\"0.4\"/>\n";
      } else {
        curves += "<polyline" + attrs + (middle ? " stroke-width=\"0.5\"" : "") + " points=\"";
        for (size_t j = 0; j < sec.Y3D.size(); ++j) {
          const Point p = point(sec.Z3D[j], double(sec.Y3D[j]) - lv.base);
          if (j) curves += ' ';
          curves += px(p.x) + "," + px(p.y);
        }
        curves += "\"/>\n";
      }
      for (const Crossing& c : s.waterlines) rings += ring(point(c.offset_m, c.level_m), kBodyRing);
      for (const Crossing& c : s.buttocks) rings += ring(point(c.level_m, c.offset_m), kBodyRing);
      if (s.sheer) tops[mirrored ? 0 : 1].push_back({point(s.sheer->half_breadth, s.sheer->height), station_text(s.station)});
    }
  }
  d.body += group("sections", stroke("#000000", 0.25, "stroke-linejoin=\"round\""), curves);
  d.body += group("section-crossings", stroke("#606060", 0.08), rings);
  std::string leaders;
  for (int side = 0; side < 2; ++side) section_labels(std::move(tops[side]), side == 0, at, d, leaders);
  d.body += group("section-leaders", stroke("#808080", 0.1), leaders);
}

// A transom in the body plan: its shape, on its section's side, from the
// centreline along its lower edge, up its side and back along its top.
void body_transoms(const Lines& lines, const Place& at, std::optional<size_t> amidships, Drawn& d) {
  std::string out;
  for (const hull::End* end : {&lines.outline.low, &lines.outline.high}) {
    if (end->shape != hull::EndShape::kTransom) continue;
    const Sides sides = sides_of(lines, lines.sections[end->section], amidships);
    for (bool mirrored : {true, false}) {
      if (!(mirrored ? sides.left : sides.right)) continue;
      auto point = [&](float half, float height) { return Point{at.body_x(half, mirrored), at.body_y(height)}; };
      std::vector<Point> shape{point(0, end->transom.front().height)};
      for (const hull::EdgePoint& p : end->transom) shape.push_back(point(p.half_breadth, p.height));
      shape.push_back(point(0, end->transom.back().height));
      out += polyline(shape);
    }
  }
  if (!out.empty()) d.body += group("body-transom", stroke("#000000", 0.5, "stroke-linejoin=\"round\""), out);
}

}  // namespace

std::string lines_drawing_svg(const hull::Offsets& off, const Lines& lines, const Sheet& sheet,
                              const std::string& file_name, const std::string& date) {
  const Levels& lv = lines.levels;
  Place at;
  double xmax = double(off.LPP);
  at.xmin = 0;
  for (const SectionLines& s : lines.sections) {
    at.xmin = std::min(at.xmin, s.x);
    xmax = std::max(xmax, s.x);
  }
  at.length = xmax - at.xmin;
  at.depth = lv.depth;
  at.half_breadth = lv.half_breadth;
  Extent extent;
  extent.length = at.length;
  extent.depth = at.depth;
  extent.half_breadth = at.half_breadth;
  for (float h : lv.waterlines) extent.label_mm = std::max(extent.label_mm, text_em(number(h)) * kLabelSize);
  for (float b : lv.buttocks) extent.label_mm = std::max(extent.label_mm, text_em(number(b)) * kLabelSize);
  extent.label_mm = std::max(extent.label_mm, text_em("CL") * kLabelSize);
  for (size_t i : lines.by_station) {
    const SectionLines& s = lines.sections[i];
    extent.stations.push_back({s.x - at.xmin, station_text(s.station)});
    extent.station_label_mm = std::max(extent.station_label_mm, text_em(station_text(s.station)) * kLabelSize);
  }
  at.station_label_mm = extent.station_label_mm;
  const std::optional<size_t> amidships = hullplot::amidships(off);  // in file order, as lines.sections
  for (const SectionLines& s : lines.sections) {
    if (!s.sheer) continue;
    const Sides sides = sides_of(lines, s, amidships);
    extent.left_sections += sides.left;
    extent.right_sections += sides.right;
    extent.section_label_mm = std::max(extent.section_label_mm, text_em(station_text(s.station)) * kLabelSize);
  }
  at.l = layout_for(extent, sheet);

  Drawn d;
  stations(lines, off, at, amidships, d);
  profile(lines, at, d);
  plan(lines, at, d);
  body(off, lines, at, amidships, d);
  body_transoms(lines, at, amidships, d);
  const double body_left = at.body_x(std::max(at.half_breadth, kMinView / 2 / at.l.k), true);
  const double body_top = at.body_y(at.depth) - at.l.body_band;
  d.labels.push_back({at.left_end(), at.y(at.depth) - 2, 1, kViewTitleSize, "側面線図", "view"});
  d.labels.push_back({at.left_end(), at.y(0) + kGapDown - 2, 1, kViewTitleSize, "半幅線図", "view"});
  d.labels.push_back({body_left, body_top - 2, 1, kViewTitleSize, "正面線図", "view"});

  std::string out = svg::open(sheet.width_mm, sheet.height_mm, "線図 " + svg::xml_text(hull::own_name(off.SFN)), "mm");
  out += sheet_frame(sheet);
  out += group("profile", "stroke-linecap=\"round\"", d.profile);
  out += group("half-breadth", "stroke-linecap=\"round\"", d.plan);
  out += group("body-plan", "stroke-linecap=\"round\"", d.body);
  out += scale_bar(sheet, at.l, d.labels);
  std::string labels;
  for (const Label& l : d.labels) labels += l.svg();
  out += group("labels", "font-size=\"" + px(kLabelSize) + "\" fill=\"#000000\"", labels);
  const std::string middle = amidships ? station_text(lines.sections[*amidships].station) : "";
  out += title_block(off, lines, sheet, at.l, middle, file_name, date);
  return out + "</svg>\n";
}

}  // namespace hullplot
