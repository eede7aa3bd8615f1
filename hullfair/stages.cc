/*
 * Carries one hull from option texts to saved files, each stage reading what earlier ones left in
 * State. The options become numbers, the offsets are chosen and read, FAIR_SURFACE derives the
 * fit, the faired hull and the output names, and the report and the files both draw on those
 * results. No stage checks that its predecessors ran, so their order is a precondition. OFF and
 * FAIR are indexed by the same section and point numbers and must stay parallel. Lengths stay in
 * metres in State and turn into millimetres only in text.
 */
#include "hullfair/stages.h"

#include <cmath>

#include "hull/irregularities.h"
#include "hull/offsets_input.h"
#include "hullfair/fair_picture.h"
#include "runtime/number_text.h"
#include "runtime/records.h"
#include "runtime/utf8.h"

namespace hullfair {

namespace {

constexpr double kDefaultKnuckle = 30;   // degrees

// A length in m as mm to the hundredth, as the report and the table show it.
// Metres in millimetres, to a hundredth.
double in_mm(double metres) { return std::round(metres * 1e5) / 100; }
// Rounds as a double before narrowing to float: 0.00123456 m gives 123.456, then 123, then 1.23.
std::string mm(double metres) { return rt::number_text(float(in_mm(metres))); }

// A missing option returns the fallback without a range check; text that does not parse is a fault
// naming the option.
double option(const std::optional<std::string>& text, std::string_view name, double fallback, double least,
              double most, std::string_view what) {
  if (!text) return fallback;
  const std::optional<float> value = rt::parse_typed_number(*text);
  if (!value) throw rt::Fault(std::string(name) + ": " + rt::why_not_a_number(*text));
  // Written as a negated "inside" test so that a NaN, which fails both comparisons, is refused
  // too.
  if (!(*value >= least && *value <= most))
    throw rt::Fault(std::string(name) + " " + rt::number_text(*value) + ": " + std::string(what) + "は " +
                    rt::number_text(float(least)) + " から " + rt::number_text(float(most)) + " までの値で指定してください");
  return *value;
}

std::string point_name(const hull::Offsets& off, size_t i, size_t j) {
  return "断面 " + std::to_string(i + 1) + " (St. " + rt::number_text(off.sections[i].CSD) + ") の点 " + std::to_string(j + 1);
}

std::string report_line(std::string_view label, std::string_view value) {
  std::string line(label);
  // Pads by display columns, not bytes, so that Japanese labels line up: a label of 6 columns gets
  // 16 spaces. The max keeps a label wider than 22 from turning a negative count into a huge
  // size_t.
  line.append(size_t(std::max(0, 22 - rt::text_columns(label))), ' ');
  return line + " : " + std::string(value);
}

// Indexed by PointState's numeric value, so the order here must follow that enum.
constexpr const char* kStateNames[] = {"fitted", "held", "outlier"};

std::string deviation_table(const State& s) {
  std::string out = "section,index,station,deviation_mm,outside,state\n";
  for (size_t i = 0; i < s.FAIR.sections.size(); ++i)
    for (size_t j = 0; j < s.FAIR.sections[i].points.size(); ++j) {
      const PointFit& p = s.FAIR.sections[i].points[j];
      // The outside column compares the unrounded deviation: at a 2 mm tolerance, 2.004 mm prints
      // as 2 yet says yes. It is separate from the state, since an outlier is marked during the
      // fitting rounds but its deviation comes from the last fit, made without it.
      out += std::to_string(i + 1) + "," + std::to_string(j + 1) + "," + rt::number_text(s.OFF.sections[i].CSD) + "," +
             rt::number_text(rt::file_value(in_mm(p.deviation), point_name(s.OFF, i, j) + "の偏差 ")) + "," + (std::fabs(p.deviation) > s.FAIR.tolerance ? "yes" : "no") + "," +
             kStateNames[int(p.state)] + "\n";
    }
  return out;
}

}  // namespace

void CHECK_OPTIONS(State& s, rt::Runtime&) {
  // Typed in mm, kept in m. Without the option TOLERANCE stays empty, which tells fair_surface to
  // derive its own from the noise.
  if (s.ARG_TOLERANCE) s.TOLERANCE = option(s.ARG_TOLERANCE, "--tolerance", 0, 0.01, 100, "許容差") / 1000;
  s.KNUCKLE = option(s.ARG_KNUCKLE, "--knuckle", kDefaultKnuckle, 1, 179, "折れ点の角度");
}

void CHOOSE_OFFSETS(State& s, rt::Runtime& rt) {
  rt.clear();
  s.OFN = hull::choose_offsets(rt, s.ARG_OFN);
}

void READ_OFFSETS(State& s, rt::Runtime& rt) {
  s.OFF = hull::read_offsets(rt, s.OFN);
  // Irregularities are only printed as notes; the run goes on with the offsets as read.
  for (const std::string& note : hull::irregularity_notes(s.OFF, hull::irregularities(s.OFF))) rt.print_line(note);
}

void FAIR_SURFACE(State& s, rt::Runtime&) {
  s.FAIR = fair_surface(s.OFF, s.TOLERANCE, s.KNUCKLE);
  // The names come first because faired_offsets stores FAIRED_NAME in the faired hull.
  s.FAIRED_NAME = hull::beside(s.OFN, "-faired.OFF");
  s.CSV_NAME = hull::beside(s.OFN, "-fair.csv");
  s.SVG_NAME = hull::beside(s.OFN, "-fair.svg");
  s.FAIRED = faired_offsets(s.OFF, s.FAIR, s.FAIRED_NAME);
  s.BEFORE = fairness(s.OFF);
  s.AFTER = fairness(s.FAIRED);
}

void REPORT_FAIRING(State& s, rt::Runtime& rt) {
  rt.print_line("");
  rt.print_line("フェアリング (キールとシアの点、船首尾の輪郭、トランサムは測ったまま)");
  for (size_t i = 0; i < s.FAIR.sections.size(); ++i) {
    const SectionState st = s.FAIR.sections[i].state;
    const std::string name = "断面 " + std::to_string(i + 1) + " (St. " + rt::number_text(s.OFF.sections[i].CSD) + ")";
    if (st == SectionState::kProfile) rt.print_line(name + " は中心線上の輪郭として、測ったまま残しました");
    if (st == SectionState::kTransom) rt.print_line(name + " はトランサムとして、測ったまま残しました");
    if (st == SectionState::kOtherKnuckles)
      rt.print_line(name + " は折れ点の数がほかの断面と違うため、測ったまま残しました");
  }
  rt.print_line(report_line("ナックル (断面ごと)", std::to_string(s.FAIR.knuckles)));
  rt.print_line(report_line("測定の雑音 (推定)", mm(s.FAIR.noise) + " mm"));
  // Without the option the tolerance is the larger of 2 mm and four times the noise, so a value
  // above 0.002 m means the noise decided it: 0.8 mm of noise gives 3.2 mm.
  rt.print_line(report_line("許容差", mm(s.FAIR.tolerance) + " mm (" +
                                         (s.ARG_TOLERANCE ? "指定"
                                          : s.FAIR.tolerance > 0.002 ? "雑音の 4 倍"
                                                               : "既定") + ")"));
  rt.print_line(report_line("平滑化の重み", "ガース " + rt::number_text(float(s.FAIR.girth_smoothing)) + "、長さ " +
                                              rt::number_text(float(s.FAIR.length_smoothing)) + " (点の重み 1 に対して)"));
  // Outliers are left out of this maximum and of the RMS, so an outlier listed below can show a
  // larger deviation.
  rt.print_line(report_line("最大の偏差", mm(s.FAIR.largest) + " mm (" +
                                             point_name(s.OFF, s.FAIR.largest_section, s.FAIR.largest_point) + ")"));
  rt.print_line(report_line("偏差の二乗平均平方根", mm(s.FAIR.rms) + " mm"));
  int outliers = 0;
  for (size_t i = 0; i < s.FAIR.sections.size(); ++i)
    for (size_t j = 0; j < s.FAIR.sections[i].points.size(); ++j) {
      const PointFit& p = s.FAIR.sections[i].points[j];
      if (p.state != PointState::kOutlier) continue;
      ++outliers;
      rt.print_line("外れ点: " + point_name(s.OFF, i, j) + "、偏差 " + mm(p.deviation) +
                    " mm: 許容差の外のため、当てはめから除きました");
    }
  rt.print_line(report_line("外れ点", std::to_string(outliers)));
  rt.print_line("曲率の符号の変わる数 (測定 → フェアリング後)");
  for (size_t k = 0; k < s.BEFORE.size() && k < s.AFTER.size(); ++k)
    rt.print_line(report_line("  " + s.BEFORE[k].name, std::to_string(s.BEFORE[k].sign_changes) + " → " +
                                                           std::to_string(s.AFTER[k].sign_changes)));
}

void SAVE_FILES(State& s, rt::Runtime& rt) {
  // All three texts are built before anything is written, so an exception while building one
  // leaves the disk untouched.
  const std::string faired = hull::offsets_text(s.FAIRED, s.FAIRED_NAME), table = deviation_table(s),
                    picture = fair_svg(s.OFF, s.FAIRED, s.FAIR, s.OFN);
  const std::vector<rt::FileToWrite> files = {{s.FAIRED_NAME, faired}, {s.CSV_NAME, table}, {s.SVG_NAME, picture}};
  rt.write_files(files);
  rt.print_line("");
  for (const rt::FileToWrite& file : files) rt.print_line(file.name + "をセーブしました");
}

}  // namespace hullfair
