#include "hullplot/stages.h"

#include "hull/irregularities.h"
#include "hull/offsets_input.h"
#include "hullplot/body_plan.h"
#include "hullplot/lines_drawing.h"
#include "hullplot/lines_dxf.h"
#include "hullplot/offsets_sheet.h"
#include "hullplot/offsets_table.h"
#include "runtime/calendar.h"
#include "runtime/number_text.h"
#include "runtime/records.h"

namespace hullplot {

void CHOOSE_OFFSETS(State& s, rt::Runtime& rt) {
  rt.clear();
  s.OFN = hull::choose_offsets(rt, s.ARGS.named);
}

void READ_OFFSETS(State& s, rt::Runtime& rt) { s.OFF = hull::read_offsets(rt, s.OFN); }

void NOTE_IRREGULARITIES(State& s, rt::Runtime& rt) {
  s.IRREGULAR = hull::irregularities(s.OFF);
  for (const std::string& note : hull::irregularity_notes(s.OFF, s.IRREGULAR)) rt.print_line(note);
}

namespace {

// An option's number, or an rt::Fault saying what is wrong with its text.
std::optional<float> number_option(const std::optional<std::string>& text, const char* option) {
  if (!text) return std::nullopt;
  std::optional<float> value = rt::parse_typed_number(*text);
  if (!value) throw rt::Fault(std::string(option) + ": " + rt::why_not_a_number(*text));
  return value;
}

// A spacing option's millimetres, within kSpacings: finer than a tenth of a
// millimetre no drawing shows, and wider than 100 m no hull needs.
std::optional<float> spacing_option(const std::optional<std::string>& text, const char* option, const char* what) {
  std::optional<float> value = number_option(text, option);
  if (value && !(*value >= kSpacings.least && *value <= kSpacings.most))
    throw rt::Fault(std::string(option) + " " + rt::number_text(*value) + ": " + what + "は " +
                    rt::number_text(kSpacings.least) + " から " + rt::number_text(kSpacings.most) +
                    " mm までの値で指定してください");
  return value;
}

}  // namespace

void TAKE_OFF_LINES(State& s, rt::Runtime& rt) {
  if (s.ARGS.sheet) {
    std::optional<Sheet> sheet = sheet_named(*s.ARGS.sheet);
    if (!sheet)
      throw rt::Fault("--sheet: 用紙 " + rt::quoted_for_message(*s.ARGS.sheet) + " は選べません: A3、A2、A1、A0 のどれかです");
    s.SHEET = *sheet;
  }
  const LevelChoice choice{spacing_option(s.ARGS.waterline_spacing, "--waterline-spacing", "水線の間隔"),
                           spacing_option(s.ARGS.buttock_spacing, "--buttock-spacing", "バトックの間隔"),
                           number_option(s.ARGS.draught, "--draught")};
  s.LINES = lines_of(s.OFF, levels_of(s.OFF, choice, s.OFN));
  for (size_t i : uncrossed_sections(s.LINES))
    rt.print_line("断面 " + std::to_string(i + 1) + " (断面位置 " + rt::number_text(s.OFF.sections[i].CSD) + ") " +
                  (s.OFF.sections[i].Y3D.empty() ? "には点がありません" : "はどの水線ともバトックとも交わりません"));
}

void DRAW_BODY_PLAN(State& s, rt::Runtime&) { s.SVG = body_plan_svg(s.OFF, s.OFN); }

void DRAW_LINES(State& s, rt::Runtime& rt) {
  if (s.ARGS.date) {
    if (!rt::is_date(*s.ARGS.date))
      throw rt::Fault("--date: 日付 " + rt::quoted_for_message(*s.ARGS.date) +
                      " は読めません: 2026-12-26 のように年-月-日で指定してください");
    s.DATE = *s.ARGS.date;
  } else if (std::optional<std::int64_t> changed = rt.modified(s.OFN)) {
    s.DATE = rt.local_date(*changed);
  }
  s.LINES_SVG = lines_drawing_svg(s.OFF, s.LINES, s.SHEET, s.OFN, s.DATE);
}

void SAVE_FILES(State& s, rt::Runtime& rt) {
  s.PFN = picture_name(s.OFN);
  s.LINES_NAME = hull::beside(s.OFN, "-lines.svg");
  s.CSV_NAME = hull::beside(s.OFN, "-offsets.csv");
  s.TABLE_NAME = hull::beside(s.OFN, "-table.csv");
  s.DXF_NAME = hull::beside(s.OFN, "-lines.dxf");
  s.SHEET_NAME = hull::beside(s.OFN, "-offsets.svg");
  const std::string table = offsets_csv(s.LINES), stations = station_table_csv(s.LINES), dxf = lines_dxf(s.OFF, s.LINES, s.OFN),
                    sheet = offsets_sheet_svg(s.OFF, s.LINES, s.SHEET, s.OFN);
  const std::vector<rt::FileToWrite> files = {
      {s.PFN, s.SVG}, {s.LINES_NAME, s.LINES_SVG}, {s.CSV_NAME, table}, {s.TABLE_NAME, stations},
      {s.DXF_NAME, dxf},       {s.SHEET_NAME, sheet}};
  rt.write_files(files);
  rt.print_line("");
  for (const rt::FileToWrite& file : files) rt.print_line(file.name + "をセーブしました");
}

}  // namespace hullplot
