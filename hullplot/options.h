#pragma once
// The command line: the levels of the lines, the sheet, --help, --version
// and at most one offsets file name.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/command_line.h"

namespace hullplot {

// The spacing options' range, in millimetres.
inline constexpr struct {
  float least, most;
} kSpacings = {0.1f, 100000};

inline constexpr rt::Option kOptions[] = {
    {"--draught", "計画喫水 T (m、船底から、0 より大きく深さまで):\nその水線を線図と寸法表に足す", "T"},
    {"--waterline-spacing", "水線の間隔 (mm、0.1 から 100000 まで)。ないときは\n深さを10ほどに分けるきりのよい間隔", "MM"},
    {"--buttock-spacing", "バトックの間隔 (mm、0.1 から 100000 まで)。ないときは\n半幅に3本以上入るきりのよい間隔", "MM"},
    {"--sheet", "線図と寸法表の用紙: A3 (既定)、A2、A1、A0 の横置き", "A3|A2|A1|A0"},
    {"--date", "線図の表題欄の日付。\n指定しないときはオフセットファイルの更新日 (UTC)", "YYYY-MM-DD"},
};

inline constexpr rt::Program kProgram = {
    "hullplot",
    "[オフセットファイル]",
    "断面オフセットファイルの正面線図 (ボディプラン) を描き、オフセット\n"
    "ファイルと同じフォルダに同じ名前の SVG の図 (hull.OFF なら hull.svg) を\n"
    "書き出します。その横に、寸法表 (hull-offsets.csv、hull-table.csv と\n"
    "hull-offsets.svg)、線図 (hull-lines.svg) と CAD 用の線図 (hull-lines.dxf)\n"
    "も書き出します。\n"
    "ファイル名がないときは、実行中にダイアログで選びます。\n",
    kOptions,
    1,
};

// The options' texts as given; the run reads them and says what is wrong
// with one.
struct Arguments {
  std::string named = {};  // the offsets file, empty for none
  std::optional<std::string> draught = {}, waterline_spacing = {}, buttock_spacing = {}, sheet = {}, date = {};
};

// The arguments after the program's name.
inline rt::CommandLine parse_options(const std::vector<std::string_view>& args) {
  return rt::parse_command_line(kProgram, args);
}

inline Arguments arguments_of(const rt::CommandLine& line) {
  return {line.names.empty() ? "" : line.names.front(), line.value("--draught"), line.value("--waterline-spacing"),
          line.value("--buttock-spacing"), line.value("--sheet"), line.value("--date")};
}

}  // namespace hullplot
