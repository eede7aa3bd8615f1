#include "hullplot/offsets_table.h"

#include "runtime/number_text.h"

namespace hullplot {

namespace {

void append_cell(std::string& out, double value) { rt::append_number_text(out, rt::file_value(value, "寸法表 (CSV) の数値")); }

}  // namespace

std::string offsets_csv(const Lines& lines) {
  std::string out = kOffsetsTableHeader;
  out += '\n';
  for (const SectionLines& sl : lines.sections) {
    auto rows = [&](const std::vector<Crossing>& crossings, const char* line) {
      for (const Crossing& c : crossings) {
        out += std::to_string(sl.section + 1);
        out += ',';
        append_cell(out, sl.station);
        out += ',';
        append_cell(out, sl.x);
        out += ',';
        out += line;
        out += ',';
        append_cell(out, c.level_m);
        out += ',';
        append_cell(out, c.offset_m);
        out += '\n';
      }
    };
    rows(sl.waterlines, "waterline");
    rows(sl.buttocks, "buttock");
  }
  for (const Closure& c : lines.closures) {
    out += ',';
    append_cell(out, c.station);
    out += ',';
    append_cell(out, c.x);
    out += c.family == Family::kWaterlines ? ",waterline," : ",buttock,";
    append_cell(out, c.level_m);
    out += ',';
    append_cell(out, c.offset_m);
    out += '\n';
  }
  return out;
}

namespace {

// Between two crossings in one cell. A spreadsheet that opens the file
// takes "5/30" or "3/4" for a date (30 May, 4 March: Excel does, LibreOffice
// when it detects special numbers, in a Japanese or English locale alike),
// and quoting the cell does not stop it; with blanks about the slash it is
// no date, and both numbers stay as written.
constexpr const char* kCrossingsApart = " / ";

// A level in millimetres for a column's name: "WL170", "BL333.3".
std::string level_mm(float metres) { return rt::number_text(rt::file_value(double(metres) * 1000, "寸法表の列の水線とバトック (mm)")); }

}  // namespace

std::string station_table_csv(const Lines& lines) {
  const Levels& lv = lines.levels;
  std::string out = "station,x_mm";
  for (float w : lv.waterlines) out += ",WL" + level_mm(w);
  for (float b : lv.buttocks) out += ",BL" + level_mm(b);
  out += ",keel_mm,sheer_mm,sheer_half_breadth_mm\n";
  for (size_t i : lines.by_station) {
    const SectionLines& sl = lines.sections[i];
    out += station_text(sl.station);
    out += ',';
    out += mm_text(float(sl.x));
    auto cells = [&](const std::vector<Crossing>& crossings, size_t count) {
      std::vector<std::string> cell(count);
      for (const Crossing& c : crossings) {
        if (!cell[c.level].empty()) cell[c.level] += kCrossingsApart;
        cell[c.level] += mm_text(c.offset_m);
      }
      for (const std::string& c : cell) out += ',' + c;
    };
    cells(sl.waterlines, lv.waterlines.size());
    cells(sl.buttocks, lv.buttocks.size());
    if (sl.keel) {
      out += ',' + mm_text(sl.keel->height) + ',' + mm_text(sl.sheer->height) + ',' + mm_text(sl.sheer->half_breadth);
    } else {
      out += ",,,";
    }
    out += '\n';
  }
  return out;
}

}  // namespace hullplot
