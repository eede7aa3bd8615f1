// A whole fairing run on arbitrary bytes as the offsets file named on the
// command line. Besides crashes and sanitizer reports it looks for status 2
// without the error box, NaN or infinity in a file, a faired file not of the
// measured one's shape (its sections and their points), a deviation table
// without a row for every point, and a point fitted beyond the tolerance
// that the table does not mark; the picture is held to no NaN or infinity
// among its words.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "fuzz/whole_run.h"
#include "hull/offsets_input.h"
#include "hullfair/driver.h"
#include "hullfair/options.h"
#include "runtime/runtime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rt::InMemoryRun run("hullfair");
  std::map<std::string, std::string>& files = run.disk.files;
  files["hull.OFF"] = std::string(reinterpret_cast<const char*>(data), size);
  const int status = hullfair::run(run.rt, hullfair::parse_options({"hull.OFF"}));
  // The deviation table's words are its own, its numbers checked below; the
  // picture is text and drawing.
  fuzz::check_run(status, run, "hullfair", "|hull.OFF|hull-fair.csv|hull-fair.svg|");
  if (status != 0) return 0;
  // The picture's title names the file and its marks, which may say so themselves.
  if (const std::string& picture = files["hull-fair.svg"]; !fuzz::quotes_not_finite_word(files["hull.OFF"]))
    if (const std::size_t at = fuzz::not_finite_word(picture); at != std::string_view::npos)
      fuzz::breach("hull-fair.svg holds \"" + fuzz::line_around(picture, at) + "\"");
  const hull::Offsets measured = hull::read_offsets(run.rt, "hull.OFF");
  const hull::Offsets faired = hull::read_offsets(run.rt, "hull-faired.OFF");
  if (faired.sections.size() != measured.sections.size()) fuzz::breach("the faired file has another number of sections");
  size_t points = 0;
  for (size_t i = 0; i < measured.sections.size(); ++i) {
    if (faired.sections[i].Y3D.size() != measured.sections[i].Y3D.size() ||
        faired.sections[i].CSD != measured.sections[i].CSD)
      fuzz::breach("faired section " + std::to_string(i + 1) + " is not the measured one's");
    points += measured.sections[i].Y3D.size();
  }
  const std::string& table = files["hull-fair.csv"];
  const std::vector<std::string> rows = rt::lines_of(table);
  if (size_t(fuzz::count_lines(table)) != 1 + points) fuzz::breach("the deviation table lacks points");
  for (size_t k = 1; k < rows.size(); ++k) {
    // section,index,station,deviation_mm: numbers; outside and state: words.
    const std::string& row = rows[k];
    size_t end = row.find(',');
    for (int n = 1; n < 4 && end != std::string::npos; ++n) end = row.find(',', end + 1);
    fuzz::check_numbers("hull-fair.csv", row.substr(0, end));
  }
  if (table.find(",yes,fitted\n") != std::string::npos) fuzz::breach("a fitted point beyond the tolerance");
  return 0;
}
