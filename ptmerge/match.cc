// Whether the two views' targets are the same targets at all: beyond what
// measuring explains, the merged list would be two hulls laid over each
// other, so it is written only when the operator confirms it at a keyboard.

#include <Eigen/Geometry>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "ptmerge/fit.h"
#include "ptmerge/reports.h"
#include "ptmerge/stages.h"
#include "runtime/number_text.h"

namespace ptmerge {

namespace {

// The bound, unless --max-rms gives one: this share of the spread of view
// A's targets (their root mean square distance from their centre). Targets
// measured from photographs meet to a small part of that; targets taken in
// another order, or other points taken for targets, miss by a large part.
constexpr double kSpreadShare = 0.01;

// --max-rms at most: a million of the views' units (a kilometre of
// millimetres) passes targets that are no targets at all.
constexpr float kMostMaxRms = 1e6f;

// A mirrored view B that fits this many times better than view B as it is
// is taken for a mirror image.
constexpr double kMirrorRatio = 10;

// The step of the coordinates in the view files: below it a fit is exact.
constexpr float kCoordinateStep = 0.001f;

double spread(const Eigen::Matrix3Xd& p) {
  if (p.cols() == 0) return 0;
  const Eigen::Matrix3Xd centred = p.colwise() - p.rowwise().mean();
  return std::sqrt(centred.squaredNorm() / double(p.cols()));
}

// The root mean square of the gaps the best fit of `from` onto `to` leaves.
std::optional<double> fit_rms(const Eigen::Matrix3Xd& from, const Eigen::Matrix3Xd& to) {
  std::string why;
  const std::optional<Eigen::Isometry3d> fit = fit_rigid(from, to, why);
  if (!fit) return std::nullopt;
  const Eigen::Matrix3Xd moved = (fit->linear() * from).colwise() + fit->translation();
  return std::sqrt((moved - to).squaredNorm() / double(from.cols()));
}

float max_rms(const State& s, const Eigen::Matrix3Xd& a) {
  if (!s.ARG_MAX_RMS) return float(kSpreadShare * spread(a));
  const std::optional<float> value = rt::parse_typed_number(*s.ARG_MAX_RMS);
  if (!value || *value <= 0)
    throw rt::Fault("--max-rms: 正の数として読めない値 " + rt::quoted_for_message(*s.ARG_MAX_RMS));
  if (*value > kMostMaxRms)
    throw rt::Fault("--max-rms " + rt::number_text(*value) + ": あてはめのずれの上限は 0 より大きく " +
                    rt::number_text(kMostMaxRms) + " までの値で指定してください");
  return *value;
}

}  // namespace

void CHECK_MATCH(State& s, rt::Runtime& rt) {
  const Eigen::Matrix3Xd a = targets_a(s), b = targets_b(s);
  s.MAX_RMS = max_rms(s, a);
  // No fit at all (targets on one line): the fit's report has said so.
  const std::optional<double> as_is = fit_rms(b, a);
  if (!as_is) return;
  // Any mirror image is one axis flipped and a turn.
  Eigen::Matrix3Xd flipped = b;
  flipped.row(0) *= -1;
  const std::optional<double> mirrored = fit_rms(flipped, a);
  s.MIRROR_RMS = mirrored ? float(*mirrored) : s.FIT_RMS;
  const bool mirror = mirrored && *as_is > kCoordinateStep && *mirrored * kMirrorRatio < *as_is;
  if (!mirror && s.FIT_RMS <= s.MAX_RMS) return;

  rt.print_line("");
  if (mirror) {
    rt.print_line("ビューBはビューAの鏡像です: どちらかのビューで座標軸の1つが反転しています");
    rt.print_line("(鏡像にして重ねたときのずれ " + rt::number_text(s.MIRROR_RMS) + "、そのままでは " +
                  rt::number_text(s.FIT_RMS) + ")");
  } else {
    const int worst = int(std::max_element(s.FIT_D.begin(), s.FIT_D.begin() + s.FIT_NUM) - s.FIT_D.begin());
    rt.print_line("ビューAとビューBの基準点が合いません (あてはめのずれ " + rt::number_text(s.FIT_RMS) + "、上限 " +
                  rt::number_text(s.MAX_RMS) + ")");
    rt.print_line("いちばんずれているのは基準点 " + std::to_string(worst) + " です");
    rt.print_line("両方のビューの最初の4点は、同じ基準点を同じ順に並べたものでなければなりません");
  }
  // A script cannot see what it would confirm: with piped answers nothing is
  // written, and the status tells the script so.
  if (!rt.at_keyboard())
    throw rt::Fault(mirror ? "ビューBがビューAの鏡像のため、合成した点リストを書き出しません (座標軸の向きを確かめてください)"
                           : "ビューの基準点が合わないため、合成した点リストを書き出しません "
                             "(端末で実行して確かめるか、--max-rms で上限を変えてください)");
  const std::string answer = rt.prompt_text("それでも合成した点リストをセーブしますか   (y/n)  ");
  if (answer == "y" || answer == "Y") return;
  rt.print_line("合成した点リストはセーブしません");
  rt.end(1);
}

}  // namespace ptmerge
