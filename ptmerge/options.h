#pragma once
// The command line: --fit, --max-rms D, --help and --version are the only options.

#include <string_view>
#include <vector>

#include "ptmerge/driver.h"
#include "runtime/command_line.h"

namespace ptmerge {

inline constexpr rt::Option kOptions[] = {
    {"--fit",
     "基準点の最小二乗あてはめ (回転と平行移動) でビューBを重ねる。\n"
     "指定しないときは、基準点から測ったX・Z・Y軸まわりの\n"
     "回転角で重ねる"},
    {"--max-rms",
     "基準点のあてはめのずれ (二乗平均平方根) の上限 D\n"
     "(ビューファイルの単位、0 より大きく 1000000 まで)。\n"
     "超えるとビューが合わないと知らせ、端末で確かめたときだけ\n"
     "書き出す。指定しないときは、ビューAの基準点の中心からの\n"
     "距離 (二乗平均平方根) の1%",
     "D"},
};

inline constexpr rt::Program kProgram = {
    "ptmerge",
    "",
    "同じ船体を2つのカメラ位置から測った点リスト (ビューA、ビューB) を、\n"
    "最初の4点の基準点でビューAの座標に重ね、1つの点リストに書き出します。\n"
    "ファイルは実行中にダイアログで選びます。\n",
    kOptions,
    0,
};

struct Options : rt::CommandLine {
  Alignment alignment = Alignment::kMeasured;
};

// The arguments after the program's name.
Options parse_options(const std::vector<std::string_view>& args);

}  // namespace ptmerge
