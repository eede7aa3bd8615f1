#include "hullstat/options.h"

namespace hullstat {

namespace {

const char kHelp[] =
    "使い方: hullstat [--draught 喫水] [オフセットファイル]\n"
    "\n"
    "断面オフセットファイルの船体の排水量等を、船底から測った喫水の1/10から\n"
    "喫水までの10の喫水で計算し、その喫水での値を表示します。オフセット\n"
    "ファイルの横に、表 (名前-hydro.csv) と排水量等曲線図 (名前-hydro.svg) を\n"
    "書き出します。ファイルを指定しないときは、ダイアログで選びます。\n"
    "\n"
    "  --draught 喫水  喫水 (m、船底から)。指定しないときは実行中にたずねる\n"
    "  --help          この説明を表示して終わる\n"
    "  --version       版を表示して終わる\n";

const char kVersion[] = "hullstat 1.0\n";

const char kUsage[] = "使い方: hullstat [--draught 喫水] [オフセットファイル]  (説明は hullstat --help)\n";

Options usage_error(const std::string& what) {
  Options o;
  o.action = Options::Action::kUsageError;
  o.message = "hullstat: " + what + "\n" + kUsage;
  return o;
}

}  // namespace

Options parse_options(const std::vector<std::string_view>& args) {
  Options options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--help") return {Options::Action::kHelp, {}, {}, kHelp};
    if (arg == "--version") return {Options::Action::kVersion, {}, {}, kVersion};
    if (arg == "--draught") {
      if (i + 1 == args.size()) return usage_error("--draught のあとに喫水がありません");
      options.draught = std::string(args[++i]);
    } else if (arg.starts_with("-") && arg != "-") {
      return usage_error("知らないオプションです: " + std::string(arg));
    } else if (!options.offsets.empty()) {
      return usage_error("余分な引数です: " + std::string(arg));
    } else {
      options.offsets = std::string(arg);
    }
  }
  return options;
}

}  // namespace hullstat
