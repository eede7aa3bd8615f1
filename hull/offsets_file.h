#pragma once
// The section-offsets file as the converter writes it: the file's own name,
// the principal dimensions, the section count, then for every section its
// station value, its point count with its mark and one line of height and
// half-breadth for each point in girth order.

#include <string>
#include <vector>

namespace rt {
class Runtime;
}

namespace hull {

struct Section {
  float CSD = 0;                 // station value: 0 at the aft end, 10 at the fore end
  std::string CSN;               // mark: "M" for the middle section, "Q" for the others
  std::vector<float> Y3D, Z3D;   // height and half-breadth of each point, in girth order
};

// A section's position along the hull from station 0, in metres: station /
// 10 × LPP, the file's stations being tenths of LPP.
inline double station_x(float CSD, float LPP) { return double(CSD) / 10 * double(LPP); }

struct Offsets {
  std::string SFN;  // the name the file carries in its first record
  float LALL = 0, LPP = 0, BRTH = 0, DPTH = 0, DRAFT = 0;
  std::vector<Section> sections;  // in file order
};

// The converter writes at most this many points, in at most as many
// sections; a file of more is refused as it is read, so that the work of a
// run stays in proportion to what the converter can give.
inline constexpr size_t kMostPoints = 100000;

// Every length, height and half-breadth (metres) and every station value is
// at most this in magnitude: ten kilometres is beyond any hull, and what the
// programs work out from such numbers (millimetres on a sheet, moments and
// inertias) stays well inside the float range, so no file of theirs holds
// an infinity that came from the file's own size.
inline constexpr float kLargestValue = 10000;

// Reads the file open on channel 1 record by record (blank lines between
// records are skipped); anything that does not fit the layout, more
// sections or points than kMostPoints, or a number beyond kLargestValue, is
// an rt::Fault naming the file, the line and what is wrong.
Offsets parse_offsets(rt::Runtime& rt);

// The file's text in the layout parse_offsets reads, as every program of
// ours writes it: write records, the points' lines print records, numbers
// in their shortest form. A number that is not finite is a fault naming
// `file_name`, before anything is written.
std::string offsets_text(const Offsets& off, const std::string& file_name);

}  // namespace hull
