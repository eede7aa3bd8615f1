#include "hullplot/stages.h"

#include "hullplot/body_plan.h"
#include "runtime/records.h"

namespace hullplot {

void CHOOSE_OFFSETS(State& s, rt::Runtime& rt) {
  rt.clear();
  if (s.ARGS.size() > 1) throw rt::Fault("引数はオフセットファイルの名前ひとつだけです");
  if (!s.ARGS.empty() && !s.ARGS[0].empty()) {
    s.OFN = s.ARGS[0];
  } else {
    s.OFN = rt.open_dialog("ファイルを開く", "*.OFF", "データファイル(*.OFF);そのほか(*.*)");
    if (s.OFN == rt::kCancel) {
      rt.print_line("ファイル名が入力されていません");
      rt.end(1);
    }
  }
  rt.print_line(s.OFN);
}

namespace {

// The converter writes at most this many points, in at most as many sections.
constexpr size_t kMostPoints = 100000;
// Its largest file: three records, then two for each section and one for
// each point; with room for a blank line after every record.
constexpr size_t kMostLines = 2 * (3 + 2 * kMostPoints + kMostPoints);

}  // namespace

void READ_OFFSETS(State& s, rt::Runtime& rt) {
  std::vector<std::string> lines;
  // No larger than the largest file the converter writes: the name, six
  // numbers of the dimensions and the count, then three items for each
  // section and two for each point. Each line kept costs more than its
  // bytes, so the lines are bounded too.
  const std::string most = std::to_string(kMostPoints) + "点のオフセットファイル";
  rt.open_read(s.OFN, {rt::kTextLineBytes + (6 + 3 * kMostPoints + 2 * kMostPoints) * rt::kFieldBytes, most});
  while (!rt.eof()) {
    if (lines.size() == kMostLines)
      throw rt::Fault(s.OFN + ": 行が多すぎます (" + most + "の上限の" + std::to_string(kMostLines) +
                      "行を超えています)");
    lines.push_back(rt.read_line());
  }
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
