#include "ptmerge/reports.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "runtime/number_text.h"
#include "runtime/utf8.h"

namespace ptmerge {

namespace {

const char kUseFit[] = "あてはめのずれは測った回転角のずれの10分の1未満: ptmerge --fit で重ねられます";

// The step of the coordinates in the view files: gaps below it are no
// more than the files' rounding.
constexpr float kCoordinateStep = 0.001f;

}  // namespace

float root_mean_square(std::span<const float> gaps) {
  double sum = 0;
  for (float g : gaps) sum += double(g) * double(g);
  return float(std::sqrt(sum / double(gaps.size())));
}

std::string labelled(std::string_view label, float value) {
  constexpr int kLabelColumns = 14;
  std::string line(label);
  line.append(size_t(std::max(0, kLabelColumns - rt::text_columns(label))), ' ');
  return line + " : " + rt::number_text(value);
}

void show_target_gaps(rt::Runtime& rt, std::string_view heading, std::span<const float> gaps, float rms) {
  rt.print_line(heading);
  for (size_t k = 0; k < gaps.size(); ++k) rt.print_line(labelled("基準点 " + std::to_string(k), gaps[k]));
  rt.print_line(labelled("二乗平均平方根", rms));
}

void suggest_fit(rt::Runtime& rt, float measured_rms, float fit_rms) {
  if (measured_rms > kCoordinateStep && double(fit_rms) < double(measured_rms) / 10) rt.print_line(kUseFit);
}

}  // namespace ptmerge
