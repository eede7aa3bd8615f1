#include "hullplot/offsets_table.h"

#include "runtime/number_text.h"

namespace hullplot {

std::string offsets_csv(const Lines& lines) {
  std::string out = kOffsetsTableHeader;
  out += '\n';
  for (const SectionLines& sl : lines.sections) {
    auto rows = [&](const std::vector<Crossing>& crossings, const char* line) {
      for (const Crossing& c : crossings) {
        out += std::to_string(sl.section + 1);
        out += ',';
        rt::append_number_text(out, sl.station);
        out += ',';
        rt::append_number_text(out, float(sl.x));
        out += ',';
        out += line;
        out += ',';
        rt::append_number_text(out, c.level_m);
        out += ',';
        rt::append_number_text(out, c.offset_m);
        out += '\n';
      }
    };
    rows(sl.waterlines, "waterline");
    rows(sl.buttocks, "buttock");
  }
  for (const Closure& c : lines.closures) {
    out += ',';
    rt::append_number_text(out, c.station);
    out += ',';
    rt::append_number_text(out, float(c.x));
    out += c.family == Family::kWaterlines ? ",waterline," : ",buttock,";
    rt::append_number_text(out, c.level_m);
    out += ',';
    rt::append_number_text(out, c.offset_m);
    out += '\n';
  }
  return out;
}

}  // namespace hullplot
