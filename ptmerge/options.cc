#include "ptmerge/options.h"

#include "runtime/visible_text.h"

namespace ptmerge {

namespace {

const char kHelp[] =
    "使い方: ptmerge [--fit]\n"
    "\n"
    "同じ船体を2つのカメラ位置から測った点リスト (ビューA、ビューB) を、\n"
    "最初の4点の基準点でビューAの座標に重ね、1つの点リストに書き出します。\n"
    "ファイルは実行中にダイアログで選びます。\n"
    "\n"
    "  --fit      基準点の最小二乗あてはめ (回転と平行移動) でビューBを重ねる。\n"
    "             指定しないときは、基準点から測ったX・Z・Y軸まわりの\n"
    "             回転角で重ねる\n"
    "  --help     この説明を表示して終わる\n"
    "  --version  版を表示して終わる\n";

const char kVersion[] = "ptmerge 1.0\n";

const char kUsage[] = "使い方: ptmerge [--fit]  (説明は ptmerge --help)\n";

}  // namespace

Options parse_options(const std::vector<std::string_view>& args) {
  Options options;
  for (std::string_view arg : args) {
    if (arg == "--help") return {Options::Action::kHelp, options.alignment, kHelp};
    if (arg == "--version") return {Options::Action::kVersion, options.alignment, kVersion};
    if (arg == "--fit") {
      options.alignment = Alignment::kFit;
      continue;
    }
    std::string what = arg.starts_with("-") ? "知らないオプションです: " : "余分な引数です: ";
    options.action = Options::Action::kUsageError;
    // The argument as typed, but never an escape sequence for the terminal.
    options.message = "ptmerge: " + what + rt::visible_text(arg) + "\n" + kUsage;
    return options;
  }
  return options;
}

}  // namespace ptmerge
