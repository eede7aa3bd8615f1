#include "hull/offsets_input.h"

namespace hull {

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

// The converter's largest file: three records, then two for each section and one for
// each point; with room for a blank line after every record.
constexpr size_t kMostLines = 2 * (3 + 2 * kMostPoints + kMostPoints);

}  // namespace

Offsets read_offsets(rt::Runtime& rt, const std::string& name) {
  // No larger than the largest file the converter writes: the name, six
  // numbers of the dimensions and the count, then three items for each
  // section and two for each point; and no more lines than it has.
  const std::string most = std::to_string(kMostPoints) + "点のオフセットファイル";
  rt.open_read(name, {rt::kTextLineBytes + (6 + 3 * kMostPoints + 2 * kMostPoints) * rt::kFieldBytes, most, kMostLines});
  Offsets off = parse_offsets(rt);
  rt.close();
  size_t points = 0;
  for (const Section& sec : off.sections) points += sec.Y3D.size();
  rt.print_line("断面数 : " + std::to_string(off.sections.size()) + "  点数 : " + std::to_string(points));
  return off;
}

std::string own_name(std::string_view path) {
  const size_t slash = path.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string beside(const std::string& offsets_name, std::string_view suffix) {
  size_t start = offsets_name.find_last_of("/\\");
  start = start == std::string::npos ? 0 : start + 1;
  const size_t dot = offsets_name.find_last_of('.');
  // A dot that begins the name (".OFF") starts no extension.
  const size_t end = dot == std::string::npos || dot <= start ? offsets_name.size() : dot;
  return offsets_name.substr(0, end) + std::string(suffix);
}

}  // namespace hull
