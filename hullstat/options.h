#pragma once
// The command line: --draught T, --heel-step DEG, --kg KG, --trim M,
// --lcg X, --flood-angle DEG, --flood-point X,Y,Z, --density RHO, --base H,
// --help, --version and at most one offsets file name.

#include <string_view>
#include <vector>

#include "runtime/command_line.h"

namespace hullstat {

inline constexpr rt::Option kOptions[] = {
    {"--draught", "喫水 T (m、基線から、0 より大きく、すべての断面が\n"
                  "届く高さまで)。指定しないときは実行中にたずねる", "T"},
    {"--heel-step", "復原力交差曲線の横傾斜角の刻み (度、既定は 10)。90 を\n"
                    "割り切る 0.5 から 10 までの値 (0.5、1、2、5 など)", "DEG"},
    {"--kg", "重心高さ KG (m、基線から、0 より大きく深さ未満)。\n"
             "指定すると、喫水 T での復原てこ GZ の曲線と一般\n"
             "復原性基準の判定を出す", "KG"},
    {"--trim", "トリム M (m、船尾と船首の喫水の差、船尾が深いとき正。\n"
               "両端の喫水がすべての断面が届く高さまでの値)。表と\n"
               "排水量等曲線をこのトリムで、喫水を中央で測って計算する", "M"},
    {"--lcg", "重心前後位置 LCG (m、断面位置 0 から、0 から垂線間長\n"
              "まで)。--kg とともに指定すると、釣り合いの喫水と\n"
              "トリムを出し、復原力交差曲線と GZ を自由トリムで計算する", "X"},
    {"--flood-angle", "浸水角 DEG (度、0 より大きく 90 まで)。--kg とともに\n"
                      "指定すると、面積の基準を 40度と浸水角の小さいほう\n"
                      "までで判定する", "DEG"},
    {"--flood-point", "浸水口の位置 X,Y,Z (m)。X は断面位置 0 からで断面の\n"
                      "範囲内、Y は中心線からの半幅で 0 以上、Z は基線から\n"
                      "の高さ。--kg とともに指定すると、釣り合いの水線に\n"
                      "浸水口が達する横傾斜角を浸水角とする (--flood-angle\n"
                      "もあれば小さいほう)", "X,Y,Z"},
    {"--density", "海水の密度 RHO (t/m³、0.5 から 2 まで)。\n指定しないときは 1.025", "RHO"},
    {"--base", "基線の高さ H (m、船体の最も低い点から、0 以上、すべての\n"
               "断面が届く高さ未満)。喫水、KG、KB、KN と係数をこの\n"
               "基線から測る。指定しないときは 0 (最も低い点)", "H"},
};

inline constexpr rt::Program kProgram = {
    "hullstat",
    "[オフセットファイル]",
    "断面オフセットファイルの船体の排水量等を、船底から測った喫水の1/10から\n"
    "喫水までの10の喫水で計算し、その喫水での値を表示します。オフセット\n"
    "ファイルの横に、表 (名前-hydro.csv) と排水量等曲線図 (名前-hydro.svg) を\n"
    "書き出します。ファイル名がないときは、実行中にダイアログで選びます。\n"
    "横断面積曲線 (名前-sac.csv、名前-sac.svg)、ボンジャン曲線 (名前-bonjean.csv、\n"
    "名前-bonjean.svg) と復原力交差曲線 (名前-kn.csv) も書き出し、--kg があれば\n"
    "喫水 T での復原てこ (名前-gz.csv、名前-gz.svg) と一般復原性基準の判定、\n"
    "A4 1枚の復原性計算書 (名前-stability.svg) も出します。\n",
    kOptions,
    1,
};

// The arguments after the program's name.
inline rt::CommandLine parse_options(const std::vector<std::string_view>& args) {
  return rt::parse_command_line(kProgram, args);
}

}  // namespace hullstat
