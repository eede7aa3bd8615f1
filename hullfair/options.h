#pragma once
// The command line: --tolerance MM, --knuckle DEG, --help, --version and at
// most one offsets file name.

#include <string_view>
#include <vector>

#include "runtime/command_line.h"

namespace hullfair {

inline constexpr rt::Option kOptions[] = {
    {"--tolerance", "許容差 MM (mm、既定は 2)。フェアな面からこれより離れる測定点は\n"
                    "外れ点として名前を出し、当てはめから除く。0.01 から 100 まで", "MM"},
    {"--knuckle", "折れ点の角度 DEG (度、既定は 30)。隣り合う弦がこれより大きく\n"
                  "折れる点はナックル (チャイン) として、丸めずに残す。1 から 179\n"
                  "まで", "DEG"},
};

inline constexpr rt::Program kProgram = {
    "hullfair",
    "[オフセットファイル]",
    "断面オフセットファイルの測定した船体を、すべての断面を通る1つのなめらかな面で\n"
    "フェアリングします。キール、シア、トランサム、船首尾の輪郭は測ったままに残し、\n"
    "ナックルは丸めません。オフセットファイルの横に、フェアリングした船体\n"
    "(名前-faired.OFF、同じ断面と点数)、測定点ごとの偏差の表 (名前-fair.csv) と\n"
    "その図 (名前-fair.svg、曲率の櫛と偏差) を書き出します。ファイル名がないときは、\n"
    "実行中にダイアログで選びます。\n",
    kOptions,
    1,
};

// The arguments after the program's name.
inline rt::CommandLine parse_options(const std::vector<std::string_view>& args) {
  return rt::parse_command_line(kProgram, args);
}

}  // namespace hullfair
