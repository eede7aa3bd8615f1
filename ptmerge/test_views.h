#pragma once
// Helpers for the merger's tests: view files made from points, turns of a
// view about an axis, and whole runs on an in-memory disk.

#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "ptmerge/driver.h"
#include "runtime/number_text.h"
#include "runtime/records.h"
#include "runtime/testing.h"

namespace ptmerge::testing {

struct Point {
  float x, y, z;
};
using Points = std::vector<Point>;

// A view file: two header lines, then one record of nine fields a point,
// X, Y and Z in fields 6 to 8. `filler` goes into the unused fields.
inline std::string view_file(const Points& points, float filler = 0,
                             const std::string& header = "header 1\nno,id,a,b,c,X,Y,Z,q\n") {
  std::string out = header;
  int n = 0;
  for (const Point& p : points) {
    std::string f = rt::number_text(filler + float(n++));
    out += f + "," + f + "," + f + "," + f + "," + f + "," + rt::number_text(p.x) + "," + rt::number_text(p.y) + "," +
           rt::number_text(p.z) + "," + f + "\n";
  }
  return out;
}

// Right-handed turn by `angle` about the axis (0 = X, 1 = Y, 2 = Z) through
// `centre`, then a shift; computed in double, rounded once.
inline Points turned(const Points& points, int axis, double angle, Point centre, Point shift = {0, 0, 0}) {
  Points out;
  const double c = std::cos(angle), s = std::sin(angle);
  for (const Point& p : points) {
    double d[3] = {double(p.x) - centre.x, double(p.y) - centre.y, double(p.z) - centre.z};
    const int i = (axis + 1) % 3, j = (axis + 2) % 3;  // the plane across the axis
    const double di = c * d[i] - s * d[j], dj = s * d[i] + c * d[j];
    d[i] = di;
    d[j] = dj;
    out.push_back({float(d[0] + centre.x + shift.x), float(d[1] + centre.y + shift.y),
                   float(d[2] + centre.z + shift.z)});
  }
  return out;
}

// The records of a point list as points.
inline Points read_points(const std::string& name, const std::string& text) {
  rt::RecordReader reader(name, text);
  Points out;
  while (!reader.at_end()) {
    float x = reader.field(), y = reader.field(), z = reader.field();
    out.push_back({x, y, z});
  }
  return out;
}

// The lines of a screen or log that are numbers (the value lines), in order.
inline std::vector<float> shown_numbers(const std::string& text) {
  std::vector<float> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (auto v = rt::parse_number(std::string_view(text).substr(start, end - start))) out.push_back(*v);
    start = end + 1;
  }
  return out;
}

// A whole run with scripted answers on an in-memory disk.
struct WholeRun {
  explicit WholeRun(std::deque<std::string> answers) : term(std::move(answers)) {}
  int go() { return status = run(rt); }
  rt::ScriptedTerminal term;
  rt::MemoryDisk disk;
  rt::Runtime rt{"ptmerge", term, disk};
  int status = -1;
};

// The usual answers: view A, view B, the output name.
inline std::deque<std::string> answers(const std::string& out = "merged.csv") { return {"a.csv", "b.csv", out}; }

}  // namespace ptmerge::testing
