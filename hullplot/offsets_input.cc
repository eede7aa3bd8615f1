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

Offsets read_offsets(rt::Runtime& rt, const std::string& name) {
  std::vector<std::string> lines;
  rt.open_read(name);
  while (!rt.eof()) lines.push_back(rt.read_line());
  rt.close();
  Offsets off = parse_offsets(name, lines);
  size_t points = 0;
  for (const Section& sec : off.sections) points += sec.Y3D.size();
  rt.print_line("断面数 : " + std::to_string(off.sections.size()) + "  点数 : " + std::to_string(points));
  return off;
}

}  // namespace hullplot
