// A whole converter run on arbitrary bytes as the chosen point list, with
// the usual answers: bow to the right, save as hull.OFF. Besides crashes and
// sanitizer reports it looks for status 2 without the error box, NaN or
// infinity in a file, and an offsets file whose record count is not
// 3 + 2 x NUMCS + TD_NUM (the empty list's zero point adding one).

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "fuzz/whole_run.h"
#include "hullsect/driver.h"
#include "runtime/runtime.h"

namespace {

int line_value(const std::string& text, int line) {
  size_t at = 0;
  for (int i = 0; i < line; ++i) at = text.find('\n', at) + 1;
  return std::stoi(text.substr(at, text.find('\n', at) - at));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rt::InMemoryRun run("hullsect", {.answers = {"points.csv", "2", "y", "hull.OFF"}});
  std::map<std::string, std::string>& files = run.disk.files;
  files["points.csv"] = std::string(reinterpret_cast<const char*>(data), size);
  const int status = hullsect::run(run.rt);
  fuzz::check_run(status, run, "hullsect", "|points.csv|");
  if (status != 0) return 0;
  // TD_NUM after the repeats are gone is the fourth record of TEST4.dat.
  const int TD_NUM = line_value(files["TEST4.dat"], 3);
  for (const char* name : {"TEST6.off", "hull.OFF"}) {
    const std::string& off = files[name];
    const int NUMCS = line_value(off, 2);
    if (fuzz::count_lines(off) != 3 + 2 * NUMCS + (TD_NUM > 0 ? TD_NUM : 1))
      fuzz::breach(std::string(name) + " has a wrong record count");
  }
  return 0;
}
