#pragma once
// The command line: the frame of the mesh, where to cut it, which side to
// write, --help, --version and at most one mesh file name.

#include <string_view>
#include <vector>

#include "runtime/command_line.h"

namespace hullslice {

inline constexpr rt::Option kOptions[] = {
    {"--length-axis", "メッシュの長さ方向の軸 (x、y、z。既定は x)", "AXIS"},
    {"--up", "メッシュの上向きの軸 (y、z。既定は z)", "AXIS"},
    {"--bow", "長さ方向の軸のどちら向きに船首があるか (+、-。既定は +)", "SIGN"},
    {"--units", "メッシュの座標の単位 (mm、cm、m、in。既定は mm)", "UNIT"},
    {"--centre-plane", "中心面の幅方向の座標 (メッシュの単位、メッシュの幅方向の\n範囲の中)。既定は幅の中央", "V"},
    {"--lpp", "垂線間長 LPP (m、全長の1/1000以上、10000 まで)。\n既定はメッシュの長さ", "L"},
    {"--sections", "長さを N 等分したそれぞれの中央で切る (1 から 1000\nまでの整数、既定は 21)", "N"},
    {"--at", "切る断面の位置をステーション番号で (0 が船尾端、10 が\n船首端、メッシュの長さの中で 1000 個まで)\n"
             "コンマで区切って: --at 1,5,9.5", "S1,S2,..."},
    {"--side", "書き出す舷 (starboard、port。既定は starboard: 右舷)", "SIDE"},
};

inline constexpr rt::Program kProgram = {
    "hullslice",
    "[メッシュファイル]",
    "船体のメッシュ (STL、OBJ、PLY) を横断面で正確に切り、断面オフセット\n"
    "ファイル (名前.OFF) をメッシュの横に書き出します。hullplot と hullstat は\n"
    "それをそのまま読みます。ファイル名がないときは、実行中にダイアログで\n"
    "選びます。高さはメッシュの最も低い頂点から、半幅は中心面から、m で書きます。\n",
    kOptions,
    1,
};

// The arguments after the program's name.
inline rt::CommandLine parse_options(const std::vector<std::string_view>& args) {
  return rt::parse_command_line(kProgram, args);
}

}  // namespace hullslice
