#include "hullplot/stages.h"

#include "hullplot/body_plan.h"
#include "runtime/records.h"

namespace hullplot {

void CHOOSE_OFFSETS(State& s, rt::Runtime& rt) {
  rt.clear();
  if (!s.NAMED.empty()) {
    s.OFN = s.NAMED;
  } else {
    s.OFN = rt.open_dialog("ファイルのオープン", "*.OFF", "データファイル(*.OFF);そのほか(*.*)");
    if (s.OFN == rt::kCancel) {
      rt.print_line("ファイル名が入力されていません");
      rt.end(1);
    }
  }
  rt.print_line(s.OFN);
}

void READ_OFFSETS(State& s, rt::Runtime& rt) {
  std::vector<std::string> lines;
  rt.open_read(s.OFN);
  while (!rt.eof()) lines.push_back(rt.read_line());
  rt.close();
  s.OFF = parse_offsets(s.OFN, lines);
  size_t points = 0;
  for (const Section& sec : s.OFF.sections) points += sec.Y3D.size();
  rt.print_line("断面数 : " + std::to_string(s.OFF.sections.size()) + "  点数 : " + std::to_string(points));
}

void DRAW_BODY_PLAN(State& s, rt::Runtime&) { s.SVG = body_plan_svg(s.OFF, s.OFN); }

void SAVE_BODY_PLAN(State& s, rt::Runtime& rt) {
  s.PFN = picture_name(s.OFN);
  rt.write_file(s.PFN, s.SVG);
  rt.print_line("");
  rt.print_line(s.PFN + "をセーブしました");
  rt.print_line("");
}

}  // namespace hullplot
