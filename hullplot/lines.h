#pragma once
// The lines of a hull taken off its measured sections: the waterlines and
// buttocks at round levels, where each section's polyline meets each of
// them, each section's keel and sheer, and where the sections stand along
// the length. This is the interface that the lines drawing, the table of
// offsets (its CSV and its sheet) and the DXF for CAD all draw on; every
// one of them shows the same crossings.
//
// Heights are measured from the base, the lowest point of all the sections
// (the keel, as hullstat measures draughts); half-breadths from the
// centreline. All lengths are metres.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "hull/offsets_file.h"
#include "hull/outline.h"

namespace hullplot {

// What the command line sets; each spacing in millimetres, the draught in
// metres above the base.
struct LevelChoice {
  std::optional<float> waterline_spacing_mm = {};
  std::optional<float> buttock_spacing_mm = {};
  std::optional<float> draught = {};
};

struct Levels {
  double base = 0;           // the height in the file of the lowest point of all the sections
  float depth = 0;           // the highest point above the base
  float half_breadth = 0;    // the largest half-breadth (0 when no point lies off the centreline)
  float waterline_spacing_mm = 0;
  float buttock_spacing_mm = 0;
  // Heights above the base, rising: 0, one spacing, two... up to the depth,
  // with the design waterline among them when a draught is given.
  std::vector<float> waterlines;
  // Half-breadths, rising: one spacing, two... short of the largest
  // half-breadth. The centreline itself is the profile's keel and stem.
  std::vector<float> buttocks;
  std::optional<size_t> design_waterline;  // its place in `waterlines`
};

// The round spacings (1, 2 or 5 times a power of ten, in millimetres) the
// levels take when the command line sets none. Waterlines: the spacing
// whose count of whole spacings in the depth is nearest 10, as a ratio
// (the wider on a tie), which gives 6 to 16 of them. Buttocks: the widest
// that puts at least 3 inside the half-breadth. 1 mm for an extent not
// above 0.
float waterline_spacing_mm(double depth_mm);
float buttock_spacing_mm(double half_breadth_mm);

// The level `k` spacings from zero, in metres: the float nearest the
// decimal k × spacing_mm / 1000, so that a level reads as the decimal it is
// (0.3, not the sum of three floats 0.1).
float level_at(int k, float spacing_mm);

// A station's value to two decimals, as the drawings and the table label it.
std::string station_text(float CSD);

// A length in whole millimetres, as the table's cells and the titles give it.
std::string mm_text(float metres);

// The levels of a hull; an rt::Fault when the choice gives no sound levels
// (a spacing not above 0, more than kMostLevels levels, a draught not above 0
// or above the depth).
inline constexpr int kMostLevels = 1000;
Levels levels_of(const hull::Offsets& off, const LevelChoice& choice, const std::string& file_name);

// Where a polyline meets a level: its points (along[i], across[i]) in girth
// order, the level at `level` above `along_base` on the `along` axis. Each
// crossing gives `across` − `across_base` there, by linear interpolation on
// the segment that crosses the level. A point lying exactly on the level is
// one crossing (whether the polyline passes through there or only touches
// it); a run of points on the level, the polyline lying along it, gives its
// two ends, where the polyline comes onto the level and where it leaves it
// (one crossing when they coincide). Every crossing, in girth order.
struct Meet {
  float offset = 0;  // across − across_base at the crossing
  float girth = 0;   // where along the polyline: the segment's index plus the fraction of it
};
std::vector<Meet> meets(std::span<const float> along, std::span<const float> across, double along_base,
                        double across_base, float level);

// One crossing of a section with a waterline or a buttock.
struct Crossing {
  size_t level = 0;   // its place in Levels::waterlines or Levels::buttocks
  float level_m = 0;  // that level: height above the base, or half-breadth
  float offset_m = 0;  // half-breadth at a waterline, height above the base at a buttock
  float girth = 0;     // where along the section's polyline (Meet::girth)
};

struct Point2 {
  float half_breadth = 0;
  float height = 0;  // above the base
};

struct SectionLines {
  size_t section = 0;  // its place in the offsets file, from 0
  float station = 0;   // CSD
  double x = 0;        // hull::station_x, m from station 0
  // The lowest point (the first in girth order of equal heights) and the
  // highest (the last): the keel and sheer lines go through them. None for
  // a section without points.
  std::optional<Point2> keel, sheer;
  // By level, rising, then in girth order: a level that crosses the section
  // twice gives two crossings.
  std::vector<Crossing> waterlines, buttocks;
};

enum class Family { kWaterlines, kButtocks };

// Where a line closes on the hull's outline (hull/outline.h) beyond the last
// section it crosses. A line's first crossings (the first of each section in
// girth order) run along the length until a section lacks one; where the
// section at that end of the run has breadth and crosses the level once,
// and the section beyond it (with points, at another station) does not
// cross it, the line closes between the two:
// - a waterline that the sheer falls below beyond: on the sheer, where the
//   line through the two sections' highest points comes down to its level,
//   at the half-breadth of their deck edge there;
// - a waterline that the section beyond stands clear above: on the keel,
//   where the line through the two lowest points rises through its level
//   (hull::closing_x), or square across at the section itself, on the
//   centreline, where the transom rule says so (hull::ends_at_transom);
// - a waterline towards the centreline sections of an end's profile, none
//   of which crosses it (where one does, its run goes on to that crossing,
//   see runs_along): on the profile at its level, between two of its
//   sections (hull::profile_x_at); below the profile's foot on the keel as
//   above, the foot standing for the section beyond; above its head on the
//   sheer as above, to the head;
// - a buttock whose half-breadth the deck edge beyond falls inside: on the
//   sheer, where the deck edge (the line through the two highest points,
//   towards a profile its head) comes in to the buttock, at the height of
//   the sheer there.
// The end sections close nothing: a profile's crossings lie on the
// centreline already, a transom's on the transom, and at an end that was
// not measured the lines stop at the last section, as measured.
enum class Meets {
  kProfile,  // a waterline on the keel or an end's profile, at half-breadth 0
  kSheer,    // a waterline or a buttock on the sheer, at the deck edge
  kTransom,  // a waterline cut square across to the centreline at the section itself
};
struct Closure {
  Family family = Family::kWaterlines;
  size_t level = 0;   // its place in Levels::waterlines or Levels::buttocks
  float level_m = 0;  // that level
  double x = 0;       // m from station 0
  float station = 0;  // the station value there: x / LPP × 10
  // The half-breadth at a waterline (0 on the profile and at a transom), the
  // height above the base at a buttock.
  float offset_m = 0;
  Meets meets = Meets::kProfile;
  size_t section = 0;         // the section of the run's last crossing, whose run it closes
  bool towards_high = false;  // beyond it towards the highest station value, or the lowest
};

struct Lines {
  Levels levels;
  // In file order; `by_station` gives them along the length (stable, by
  // rising station value), as the views draw them.
  std::vector<SectionLines> sections;
  std::vector<size_t> by_station;
  hull::Outline outline;
  // The waterlines' closures, then the buttocks', each by rising level and
  // then along the length.
  std::vector<Closure> closures;
};

Lines lines_of(const hull::Offsets& off, const Levels& levels);

// A line's course along the hull: the crossings of one waterline (or one
// buttock) with the sections in station order, the first crossing of each
// section in one run, the second in another, and so on. A run breaks at a
// section that lacks that crossing, unless that section is one of the
// centreline sections of an end's profile (a stem measured as several, one
// band of heights each, is one line); a run of one section is a lone point.
// A run of first crossings that closes (Closure) begins or ends with its
// closure, `closes` set; a transom's lies at the same x as the crossing
// before it, a straight end square across.
struct Station {
  double x = 0;      // m from station 0
  float offset = 0;  // Crossing::offset_m, or Closure::offset_m
  std::optional<Meets> closes = {};
};
std::vector<std::vector<Station>> runs_along(const Lines& lines, Family family, size_t level);

// The sections that no waterline or buttock crosses, in file order.
std::vector<size_t> uncrossed_sections(const Lines& lines);

}  // namespace hullplot
