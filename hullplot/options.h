#pragma once
// The command line: --help, --version and at most one offsets file name.

#include <string_view>
#include <vector>

#include "runtime/command_line.h"

namespace hullplot {

inline constexpr rt::Program kProgram = {
    "hullplot",
    "[オフセットファイル]",
    "断面オフセットファイルの正面線図 (ボディプラン) を描き、オフセット\n"
    "ファイルと同じフォルダに同じ名前の SVG の図 (hull.OFF なら hull.svg) を\n"
    "書き出します。ファイル名がないときは、実行中にダイアログで選びます。\n",
    {},
    1,
};

// The arguments after the program's name.
inline rt::CommandLine parse_options(const std::vector<std::string_view>& args) {
  return rt::parse_command_line(kProgram, args);
}

}  // namespace hullplot
