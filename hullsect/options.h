#pragma once
// The command line: --group-tolerance MM, --help, --version and at most one
// point-list name. Without a name the converter asks for it in the open
// dialog.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/command_line.h"

namespace hullsect {

inline constexpr rt::Option kOptions[] = {
    {"--group-tolerance",
     "1つの断面にまとめる点の X の幅 (mm、0 より大きく\n"
     "1000000 まで): 断面の最初の点から X の差がこの幅\n"
     "以内の点を同じ断面とする。ないときは X の範囲の1/81。\n"
     "傾いた船首尾の輪郭を測ったままの X で入れた\n"
     "点リストに使う",
     "MM"},
};

inline constexpr rt::Program kProgram = {
    "hullsect",
    "[点リスト]",
    "船体を測った点リストから、主要寸法と横断面ごとのオフセットを求め、\n"
    "断面オフセットファイルに書き出します。点リストは1行に1点の X,Y,Z\n"
    "(ミリメートル) で、X は船の長さの向き、Y は高さ、Z は半幅です (X の\n"
    "いちばん小さい断面が断面位置 10)。ファイル名がないときは、実行中に\n"
    "ダイアログで選びます。\n"
    "途中の結果は TEST0.dat、TEST4.dat、TEST6.off に書き出します。\n",
    kOptions,
    1,
};

// The command line's point-list name and option, as given; the run reads
// the option and says what is wrong with it.
struct Arguments {
  std::string named = {};  // the point list, empty for none
  std::optional<std::string> group_tolerance = {};
};

// The arguments after the program's name.
inline rt::CommandLine parse_options(const std::vector<std::string_view>& args) {
  return rt::parse_command_line(kProgram, args);
}

inline Arguments arguments_of(const rt::CommandLine& line) {
  return {line.names.empty() ? "" : line.names.front(), line.value("--group-tolerance")};
}

}  // namespace hullsect
