/*
 * Describes the program for its help text and passes that description, together with the
 * arguments, to the runtime's command-line parser.
 */
#include "hullsect/options.h"

namespace hullsect {

namespace {

constexpr rt::Program kProgram = {
    "hullsect",
    "",
    "船体を測った点リスト (X, Y, Z、ミリメートル) から、主要寸法と\n"
    "横断面ごとのオフセットを求め、断面オフセットファイルに書き出します。\n"
    "ファイルは実行中にダイアログで選びます。途中の結果は TEST0.dat、\n"
    "TEST4.dat、TEST6.off に書き出します。\n",
    {},
    0,
};

}  // namespace

rt::CommandLine parse_options(const std::vector<std::string_view>& args) {
  return rt::parse_command_line(kProgram, args);
}

}  // namespace hullsect
