/*
 * Scripted answers drive the converter's entry point, with its input and output files held in
 * memory.
 */
#include "tests/testkit/road.h"

#include <stdexcept>

#include "hullsect/driver.h"
#include "runtime/testkit/testing.h"

namespace road {

std::string converted(const std::string& points, const std::string& bow) {
  // The first and last answers must match the disk keys used below.
  rt::InMemoryRun convert("hullsect", {.answers = {"points.csv", bow, "y", "hull.OFF"}});
  convert.disk.files["points.csv"] = points;
  if (hullsect::run(convert.rt) != 0) throw std::runtime_error("hullsect failed: " + convert.term.err);
  // at() throws if a run with status 0 left no such file.
  return convert.disk.files.at("hull.OFF");
}

}  // namespace road
