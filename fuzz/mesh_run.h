#pragma once
// A whole slicer run on arbitrary bytes as a mesh file of one format, the
// reader chosen by the name's extension. Besides crashes and sanitizer
// reports it looks for status 2 without the error box, NaN or infinity in a
// file, and an offsets file whose record count is not 3 + 2 x NUMCS + the
// points of its sections.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/whole_run.h"
#include "hullslice/driver.h"
#include "hullslice/options.h"

namespace fuzz {

inline int slice_mesh(const uint8_t* data, size_t size, const std::string& name) {
  rt::InMemoryRun run("hullslice");
  run.disk.files[name] = std::string(reinterpret_cast<const char*>(data), size);
  // Five sections: few enough for the fuzzer's pace, enough to cut a shape.
  const int status = hullslice::run(run.rt, hullslice::parse_options({"--sections", "5", name}));
  check_run(status, run, "hullslice", "|" + name + "|");
  if (status != 0) return 0;
  const std::string& off = run.disk.files["mesh.OFF"];
  const std::vector<std::string> lines = rt::lines_of(off);
  std::size_t at = 2, records = 3;
  const int sections = std::stoi(lines.at(at++));
  for (int k = 0; k < sections; ++k) {
    ++at;
    const int points = std::stoi(lines.at(at++));
    at += std::size_t(points);
    records += 2 + std::size_t(points);
  }
  if (std::size_t(count_lines(off)) != records) breach("mesh.OFF has a wrong record count");
  return 0;
}

}  // namespace fuzz
