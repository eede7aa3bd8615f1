#pragma once
// For the tests of the programs that read the converter's output: the
// converter run in memory, so that they take offsets files made the
// operator's way without including the converter themselves.

#include <string>

namespace road {

// hullsect on a point list in millimetres, answered with `bow` ("1" bow on
// the left, "2" on the right) and saved; the offsets file it writes. A run
// that fails throws std::runtime_error with what it said.
std::string converted(const std::string& points, const std::string& bow);

}  // namespace road
