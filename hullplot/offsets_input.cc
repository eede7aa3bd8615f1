#include "hullplot/offsets_input.h"

#include <vector>

namespace hullplot {

std::string choose_offsets(rt::Runtime& rt, const std::string& named) {
  std::string name = named;
  if (name.empty()) {
    name = rt.open_dialog("ファイルのオープン", "*.OFF", "データファイル(*.OFF);そのほか(*.*)");
    if (name == rt::kCancel) {
      rt.print_line("ファイル名が入力されていません");
      rt.end(1);
    }
  }
  rt.print_line(name);
  return name;
}

namespace {

// The converter writes at most this many points, in at most as many sections.
constexpr size_t kMostPoints = 100000;
// Its largest file: three records, then two for each section and one for
// each point; with room for a blank line after every record.
constexpr size_t kMostLines = 2 * (3 + 2 * kMostPoints + kMostPoints);

}  // namespace

Offsets read_offsets(rt::Runtime& rt, const std::string& name) {
  std::vector<std::string> lines;
  // No larger than the largest file the converter writes: the name, six
  // numbers of the dimensions and the count, then three items for each
  // section and two for each point. Each line kept costs more than its
  // bytes, so the lines are bounded too.
  const std::string most = std::to_string(kMostPoints) + "点のオフセットファイル";
  rt.open_read(name, {rt::kTextLineBytes + (6 + 3 * kMostPoints + 2 * kMostPoints) * rt::kFieldBytes, most});
  while (!rt.eof()) {
    if (lines.size() == kMostLines)
      throw rt::Fault(name + ": 行が多すぎます (" + most + "の上限の" + std::to_string(kMostLines) +
                      "行を超えています)");
    lines.push_back(rt.read_line());
  }
  rt.close();
  Offsets off = parse_offsets(name, lines);
  size_t points = 0;
  for (const Section& sec : off.sections) points += sec.Y3D.size();
  rt.print_line("断面数 : " + std::to_string(off.sections.size()) + "  点数 : " + std::to_string(points));
  return off;
}

}  // namespace hullplot
