#pragma once
// The command line: --help and --version only. The converter takes no file
// names; it asks for its files in the dialogs.

#include <string_view>
#include <vector>

#include "runtime/command_line.h"

namespace hullsect {

inline constexpr rt::Program kProgram = {
    "hullsect",
    "",
    "船体を測った点リスト (X, Y, Z、ミリメートル) から、主要寸法と\n"
    "横断面ごとのオフセットを求め、断面オフセットファイルに書き出します。\n"
    "ファイルは実行中にダイアログで選びます。途中の結果は TEST0.dat、\n"
    "TEST4.dat、TEST6.off に書き出します。\n",
    {},
    0,
};

// The arguments after the program's name.
inline rt::CommandLine parse_options(const std::vector<std::string_view>& args) {
  return rt::parse_command_line(kProgram, args);
}

}  // namespace hullsect
