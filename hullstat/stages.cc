/*
 * Runs a ship hull calculation as a chain of stages that share one State: each reads what earlier
 * stages left there and adds its own results. The offsets file gives the hull, then the draught is
 * settled, the stability options are checked, and ten rows of hydrostatics are computed. Cross
 * curves, the GZ curve and the area curves build on those rows, and the last row, the draught
 * asked for, serves as the loading condition. The option check needs the hull and the draught, and
 * must itself come before the hydrostatics, which read KG and trim. Bad input is thrown as
 * rt::Fault, except at the draught prompt, which asks again. A KG switches on the stability
 * results, and without one those stages return at once.
 */
#include "hullstat/stages.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "hull/offsets_input.h"
#include "hullstat/curves.h"
#include "hullstat/gz_curve.h"
#include "hullstat/report.h"
#include "hullstat/table.h"
#include "runtime/number_text.h"
#include "runtime/records.h"
#include "runtime/utf8.h"

namespace hullstat {

namespace {

// A line of the report: the label padded so that the colons line up, the
// value, its unit.
std::string report_line(std::string_view label, double value, std::string_view unit, int label_columns = 20) {
  std::string line(label);
  // The max keeps a label wider than the column from giving a negative count, which size_t would
  // turn into an enormous one. Such a label simply gets no padding.
  line.append(size_t(std::max(0, label_columns - rt::text_columns(label))), ' ');
  line += " : " + rt::number_text(float(value));
  if (!unit.empty()) line += " " + std::string(unit);
  return line;
}

// One printed line of the particulars. The pointer to member lets a single loop read any field of
// a row.
struct Shown {
  const char* label;
  double Particulars::*value;
  const char* unit;
};

// Printed from top to bottom, so the order here is the order on the console. An empty unit leaves
// nothing after the number.
constexpr Shown kReport[] = {
    {"排水容積", &Particulars::volume, "m3"},
    {"排水量 (海水)", &Particulars::displacement, "t"},
    {"排水量 (淡水)", &Particulars::displacement_fw, "t"},
    {"水線面積", &Particulars::waterplane_area, "m2"},
    {"浮心前後位置 LCB", &Particulars::lcb, "m"},
    {"浮面心前後位置 LCF", &Particulars::lcf, "m"},
    {"浮心高さ KB", &Particulars::kb, "m"},
    {"横メタセンタ半径 BMt", &Particulars::bmt, "m"},
    {"縦メタセンタ半径 BMl", &Particulars::bml, "m"},
    {"横メタセンタ高さ KMt", &Particulars::kmt, "m"},
    {"水線長 Lwl", &Particulars::lwl, "m"},
    {"水線幅 Bwl", &Particulars::bwl, "m"},
    {"方形係数 Cb", &Particulars::cb, ""},
    {"中央横断面係数 Cm", &Particulars::cm, ""},
    {"柱形係数 Cp", &Particulars::cp, ""},
    {"水線面積係数 Cwp", &Particulars::cwp, ""},
    {"浸水表面積", &Particulars::wetted_surface, "m2"},
    {"毎cm排水トン数 TPC", &Particulars::tpc, "t/cm"},
    {"毎cmトリムモーメント", &Particulars::mct1cm, "t·m"},
    {"縦メタセンタ高さ KMl", &Particulars::kml, "m"},
    {"浮心位置 中央から", &Particulars::lcb_from_mid, "m"},
    {"浮面心位置 中央から", &Particulars::lcf_from_mid, "m"},
};

// A float as the decimal it was written as (its shortest text), in double:
// 1.025 where the float nearest it is 1.0249999761581421.
// The file's depth measured from the baseline.
float depth(const State& s) { return float(double(s.OFF.DPTH) - s.HULL.base); }

// What heights are measured from, as the console names it.
std::string heights_from(const State& s) { return s.HULL.base > 0 ? "基線" : "船底"; }

// Used for typed values that go into double arithmetic, so that their float error isn't carried
// along. If the text can't be read, the result stays 0.
double as_written(float value) {
  const std::string text = rt::number_text(value);
  double written = 0;
  std::from_chars(text.data(), text.data() + text.size(), written);
  return written;
}

// The opening of --flood-point: three numbers X,Y,Z (full-width commas
// as a Japanese keyboard types them too), X within the sections' stretch,
// Y a half-breadth, Z a height from the keel or baseline.
Opening opening(const State& s, std::string_view text) {
  std::string commas(text);
  // Each pass replaces one full-width comma by an ASCII one, which the search can't match again,
  // so the loop ends when none is left.
  for (size_t at; (at = commas.find("，")) != std::string::npos;) commas.replace(at, std::string_view("，").size(), ",");
  // The fields are views and own no text, so the edited copy has to stay in scope as long as they
  // are read.
  const std::vector<std::string_view> fields = rt::split_fields(commas);
  const std::string usage = "浸水口の位置は X,Y,Z (m、断面位置 0 からの前後位置、半幅、" + heights_from(s) +
                            "からの高さ) の3つの数値で指定してください";
  if (fields.size() != 3) throw rt::Fault("--flood-point " + std::string(text) + ": " + usage);
  float value[3];
  for (size_t k = 0; k < 3; ++k) {
    const std::optional<float> v = rt::parse_typed_number(fields[k]);
    if (!v) throw rt::Fault("--flood-point: " + rt::why_not_a_number(fields[k]) + ": " + usage);
    value[k] = *v;
  }
  const double first = s.HULL.x.front(), last = s.HULL.x.back();
  // Written as a negated conjunction so that NaN, which fails every comparison, is refused too. Z
  // has no lower or upper limit here and need only be finite.
  if (!(value[0] >= first && value[0] <= last && value[1] >= 0 && std::isfinite(value[2])))
    throw rt::Fault("浸水口の位置 " + rt::number_text(value[0]) + "," + rt::number_text(value[1]) + "," +
                    rt::number_text(value[2]) + " は使えません: X は断面のある " + rt::number_text(float(first)) + " m から " +
                    rt::number_text(float(last)) + " m まで、Y (半幅) は 0 以上にしてください");
  return {value[0], value[1], value[2]};
}

}  // namespace

void CHOOSE_OFFSETS(State& s, rt::Runtime& rt) {
  rt.clear();
  s.OFN = hull::choose_offsets(rt, s.ARG_OFN);
}

void READ_OFFSETS(State& s, rt::Runtime& rt) {
  s.OFF = hull::read_offsets(rt, s.OFN);
  float base = 0;
  // Without --base the baseline stays at 0, and heights are then described as measured from the
  // keel.
  if (s.ARG_BASE) {
    const std::optional<float> value = rt::parse_typed_number(*s.ARG_BASE);
    if (!value) throw rt::Fault("--base: " + rt::why_not_a_number(*s.ARG_BASE));
    base = *value;
  }
  s.HULL = hull_of(s.OFF, s.OFN, base);
}

void ASK_DRAUGHT(State& s, rt::Runtime& rt) {
  // The default stands unless --density gives a value that passes the range test below.
  s.DENSITY = float(kSeaWater);
  if (s.ARG_DENSITY) {
    std::optional<float> value = rt::parse_typed_number(*s.ARG_DENSITY);
    if (!value) throw rt::Fault("--density: " + rt::why_not_a_number(*s.ARG_DENSITY));
    // Liquids ships float in lie well inside: a density outside (1025 typed
    // for 1.025, or 1e-40) is a unit mistaken, never a displacement.
    if (!(*value >= 0.5f && *value <= 2))
      throw rt::Fault("海水の密度 " + rt::number_text(*value) +
                      " t/m³ は使えません: 0.5 から 2 までの、t/m³ の値を指定してください (1025 kg/m³ は 1.025)");
    s.DENSITY = *value;
  }
  // A draught from the command line gets one chance: a refusal ends the run as a Fault, where the
  // prompt further down would ask again.
  if (s.ARG_DRAFT) {
    std::optional<float> value = rt::parse_typed_number(*s.ARG_DRAFT);
    if (!value) throw rt::Fault("--draught: " + rt::why_not_a_number(*s.ARG_DRAFT));
    s.DRAFT = *value;
    const Draught taken = take_draught(s.HULL, depth(s), s.DRAFT);
    if (!taken.refusal.empty()) throw rt::Fault(taken.refusal);
    // DRAFT keeps the number as typed, for its decimals. DRAFT_TAKEN is the height accepted by
    // take_draught, and it caps the rows computed later.
    s.DRAFT_TAKEN = taken.at;
    return;
  }
  // The range the operator can give: the depth, or below it the highest
  // draught every section reaches.
  const bool short_section = s.HULL.reach + s.HULL.resolution < double(depth(s));
  const std::string range = short_section ? "すべての断面が届く " + rt::number_text(float(s.HULL.reach)) + " m まで"
                                          : "深さ " + rt::number_text(depth(s)) + " m まで";
  // Asked again, with the reason, until an answer is taken.
  for (;;) {
    const std::string answer = rt.prompt_text(heights_from(s) + "から測った喫水は何mですか？ (" + range + ") ");
    std::optional<float> value = rt::parse_typed_number(answer);
    if (!value) {
      rt.print_line(rt::why_not_a_number(answer) + ": 喫水を m の数値で入力してください");
      continue;
    }
    // Stored before it is judged, so a refused answer stays in DRAFT only until the next readable
    // one overwrites it. The loop is left only with DRAFT and DRAFT_TAKEN from the same answer.
    s.DRAFT = *value;
    const Draught taken = take_draught(s.HULL, depth(s), s.DRAFT);
    if (taken.refusal.empty()) {
      s.DRAFT_TAKEN = taken.at;
      return;
    }
    rt.print_line(taken.refusal);
  }
}

void COMPUTE_HYDROSTATICS(State& s, rt::Runtime&) {
  // The tenths of the draught as the operator wrote it (the float's shortest
  // text), so that they read as the decimals they are: 0.06 m of 0.2 m,
  // where the float's own tenths would read 0.060000002. None above the
  // draught taken, which may be the height of the highest point: 0.7 is
  // above the float nearest it.
  const double written = as_written(s.DRAFT);
  Condition condition;
  condition.density = as_written(s.DENSITY);
  // Left unset when no KG was given. It comes from CHECK_STABILITY_INPUT, which therefore has to
  // run first, as it does for the trim.
  if (s.KG) condition.kg = *s.KG;
  condition.trim = as_written(s.TRIM);
  s.ROWS.clear();
  // Ten rows from shallow to deep: a draught of 5 m gives 0.5, 1, 1.5 and so on to 5. Later stages
  // take ROWS.back() as the draught asked for, so this order must be kept.
  for (int k = 1; k <= 10; ++k) {
    s.ROWS.push_back(particulars(s.HULL, std::min(written * k / 10, s.DRAFT_TAKEN), condition));
    check_finite(s.ROWS.back(), s.OFN);
  }
}

void SHOW_PARTICULARS(State& s, rt::Runtime& rt) {
  rt.print_line("喫水 " + rt::number_text(float(s.ROWS.back().draught)) +
                " m の排水量等 (高さは" + heights_from(s) + "から、前後位置は断面位置 0 から、海水 " + rt::number_text(s.DENSITY) + " t/m³)");
  if (s.TRIM != 0) rt.print_line("トリム " + rt::number_text(s.TRIM) + " m (船尾が深い向きを正、喫水は中央で)");
  for (const Shown& line : kReport) rt.print_line(report_line(line.label, s.ROWS.back().*line.value, line.unit));
  // What hangs below the baseline displaces but is no part of the
  // rectangle Cb and Cm are taken on: at shallow draughts they exceed 1.
  std::string over;
  // For each coefficient, finds the deepest row in which it exceeds 1 and joins the findings into
  // one sentence. Nothing is printed when none does.
  for (const auto& [name, value] : {std::pair{"Cb", &Particulars::cb}, {"Cm", &Particulars::cm}, {"Cp", &Particulars::cp}}) {
    double deepest = 0;
    // Compared as float, the precision in which values are printed: 1.00000001 rounds to 1 and
    // isn't reported, so the note never contradicts a printed 1.
    for (const Particulars& row : s.ROWS)
      if (float(row.*value) > 1) deepest = std::max(deepest, row.draught);
    if (deepest > 0)
      over += (over.empty() ? "係数 " : "、") + std::string(name) + " は喫水 " + rt::number_text(float(deepest)) + " m まで";
  }
  if (!over.empty())
    rt.print_line(over + "の行で 1 を超えます: 基線より下の容積 (ドーム、フィン、スケグなど) も排水容積に数えるため");
}

void DRAW_CURVES(State& s, rt::Runtime&) { s.SVG = curves_svg(s.OFF, s.OFN, s.ROWS, s.DENSITY); }

void CHECK_STABILITY_INPUT(State& s, rt::Runtime&) {
  // A step that can't be read is passed on as NaN instead of being reported here. An empty list of
  // heels is the only sign of refusal tested below.
  const double step = s.ARG_HEEL_STEP ? rt::parse_typed_decimal(*s.ARG_HEEL_STEP).value_or(NAN) : 10;
  s.HEELS = heel_angles(step);
  if (s.HEELS.empty())
    throw rt::Fault("--heel-step " + s.ARG_HEEL_STEP.value_or("") +
                    ": 横傾斜角の刻みは、90 を割り切る 0.5 から 10 までの度数 (10、5、2、1、0.5 など) で指定してください");
  if (s.ARG_KG) {
    const std::optional<float> kg = rt::parse_typed_number(*s.ARG_KG);
    if (!kg) throw rt::Fault("--kg: " + rt::why_not_a_number(*s.ARG_KG));
    // Both limits are excluded, and the negated form turns NaN away as well.
    if (!(*kg > 0 && *kg < depth(s)))
      throw rt::Fault("重心高さ KG " + rt::number_text(*kg) + " m では復原性を計算できません: 0 より大きく、深さ " +
                      rt::number_text(depth(s)) + " m 未満の KG を指定してください");
    s.KG = *kg;
  }
  if (s.ARG_TRIM) {
    const std::optional<float> trim = rt::parse_typed_number(*s.ARG_TRIM);
    if (!trim) throw rt::Fault("--trim: " + rt::why_not_a_number(*s.ARG_TRIM));
    // Neither end's waterline above what every section reaches.
    const double deepest = s.DRAFT_TAKEN + std::fabs(double(*trim)) / 2;
    if (!(deepest <= s.HULL.reach))
      throw rt::Fault("トリム " + rt::number_text(*trim) + " m では、中央の喫水 " + rt::number_text(float(s.DRAFT_TAKEN)) +
                      " m に対して端の喫水が " + rt::number_text(float(deepest)) + " m になり、すべての断面が届く " +
                      rt::number_text(float(s.HULL.reach)) + " m を超えます");
    s.TRIM = *trim;
  }
  if (s.ARG_LCG) {
    const std::optional<float> lcg = rt::parse_typed_number(*s.ARG_LCG);
    if (!lcg) throw rt::Fault("--lcg: " + rt::why_not_a_number(*s.ARG_LCG));
    // Ensures that an LCG is never stored without a KG. COMPUTE_CROSS_CURVES relies on this when
    // it dereferences both.
    if (!s.KG) throw rt::Fault("--lcg には重心高さ --kg も指定してください: 自由トリムの復原性は重心の位置から計算します");
    if (!(*lcg >= 0 && double(*lcg) <= s.HULL.lpp))
      throw rt::Fault("重心前後位置 LCG " + rt::number_text(*lcg) + " m は使えません: 断面位置 0 から測って 0 以上、垂線間長 " +
                      rt::number_text(s.OFF.LPP) + " m 以下の値を指定してください");
    s.LCG = *lcg;
  }
  // When both flooding options are given without a KG, the message names --flood-angle.
  if ((s.ARG_FLOOD_ANGLE || s.ARG_FLOOD_POINT) && !s.KG)
    throw rt::Fault(std::string(s.ARG_FLOOD_ANGLE ? "--flood-angle" : "--flood-point") +
                    " には重心高さ --kg も指定してください: 浸水角は復原性の基準の判定に使います");
  if (s.ARG_FLOOD_ANGLE) {
    const std::optional<float> angle = rt::parse_typed_number(*s.ARG_FLOOD_ANGLE);
    if (!angle) throw rt::Fault("--flood-angle: " + rt::why_not_a_number(*s.ARG_FLOOD_ANGLE));
    if (!(*angle > 0 && *angle <= 90))
      throw rt::Fault("浸水角 " + rt::number_text(*angle) + "度は使えません: 0 より大きく 90 以下の度数を指定してください");
    s.FLOOD_ANGLE = *angle;
  }
  // Needs the hull's section positions, since X is checked against the first and last of them.
  if (s.ARG_FLOOD_POINT) s.FLOOD_POINT = opening(s, *s.ARG_FLOOD_POINT);
  check_decks(s.OFF, s.OFN);
}

void COMPUTE_CROSS_CURVES(State& s, rt::Runtime&) {
  // Also read by COMPUTE_GZ and COMPUTE_AREA_CURVES, so this stage must precede both. With free
  // left empty the given trim is held; with a centre of gravity in it the trim is found at each
  // heel.
  s.TRIMMING = {.trim = as_written(s.TRIM), .free = {}};
  if (s.LCG) s.TRIMMING.free = Gravity{double(*s.LCG), double(*s.KG)};
  s.KN = cross_curves(s.HULL, s.ROWS, s.HEELS, s.TRIMMING);
}

void COMPUTE_GZ(State& s, rt::Runtime&) {
  // The last row's heels: the draught asked for.
  if (!s.KG) return;
  // Starts from the typed angle, which may be absent. The opening's angle replaces it only when
  // smaller: with the opening at 42.3 degrees, a typed 35 stays and a typed 50 gives way to 42.3.
  // On a tie the typed angle stays.
  s.FLOODING = s.FLOOD_ANGLE;
  if (s.FLOOD_POINT) {
    const std::optional<double> at = immersion_angle(s.HULL, s.ROWS.back(), *s.FLOOD_POINT, s.TRIMMING);
    // Stays unset when the opening isn't immersed, which flooding_lines reports as not reaching
    // the water up to 90 degrees.
    if (at) s.FLOOD_POINT_ANGLE = float(*at);
    if (at && !(s.FLOODING && *s.FLOODING <= *s.FLOOD_POINT_ANGLE)) s.FLOODING = s.FLOOD_POINT_ANGLE;
  }
  // KN holds one block of heels per row, so its last HEELS.size() entries belong to the deepest
  // row, the same one passed as ROWS.back().
  s.GZ = stability(s.HULL, s.ROWS.back(), {s.KN.end() - ptrdiff_t(s.HEELS.size()), s.KN.end()}, *s.KG, s.TRIMMING,
                   s.FLOODING);
}

namespace {

// Where the flooding angle of the criteria comes from, and what the
// opening gave.
std::vector<std::string> flooding_lines(const State& s) {
  // Shared by the console output and the stability report, so both word the flooding angle alike.
  // It reads what COMPUTE_GZ decided.
  std::vector<std::string> out;
  if (s.FLOOD_POINT) {
    const Opening& p = *s.FLOOD_POINT;
    const std::string where = "浸水口 (" + rt::number_text(float(p.x)) + ", " + rt::number_text(float(p.half_breadth)) +
                              ", " + rt::number_text(float(p.height)) + ") m";
    out.push_back(s.FLOOD_POINT_ANGLE
                      ? where + " が水面に達する横傾斜角 : " + rt::number_text(*s.FLOOD_POINT_ANGLE) + "度"
                      : where + " は 90度まで水面に達しません");
  }
  if (!s.FLOODING) {
    out.push_back("一般復原性基準 (IS コード 2008、浸水角は 40度とする)");
    return out;
  }
  // Exact comparison works because FLOODING is a copy of one of the two angles. If they are equal,
  // the option is named as the source, matching the choice made in COMPUTE_GZ.
  const bool from_point = s.FLOOD_POINT_ANGLE && *s.FLOODING == *s.FLOOD_POINT_ANGLE &&
                          !(s.FLOOD_ANGLE && *s.FLOOD_ANGLE == *s.FLOODING);
  const std::string source = from_point ? "浸水口から" : "--flood-angle で指定";
  // Says that the smaller was taken only when there really were two angles to choose from.
  const std::string both = s.FLOOD_ANGLE && s.FLOOD_POINT_ANGLE ? "、小さいほう" : "";
  out.push_back("一般復原性基準 (IS コード 2008、浸水角 θf " + rt::number_text(*s.FLOODING) + "度: " + source + both + ")");
  if (*s.FLOODING < 30)
    out.push_back("浸水角が 30度より小さいため、30度から浸水角までの面積は 0 として判定します");
  return out;
}

}  // namespace

void SHOW_STABILITY(State& s, rt::Runtime& rt) {
  if (!s.KG) return;
  // Wider than the default of 20 because the labels here are longer. Every report_line of this
  // stage must pass it, or the colons no longer line up.
  constexpr int kColumns = 26;
  rt.print_line("");
  const std::string draught = "喫水 " + rt::number_text(float(s.ROWS.back().draught)) + " m";
  const std::string kg = "重心高さ KG " + rt::number_text(*s.KG) + " m";
  // Free trim takes precedence: with an LCG the heading gives the equilibrium draughts and trim
  // from the GZ result, and a typed trim isn't mentioned.
  if (s.LCG) {
    rt.print_line(draught + " の排水量、" + kg + "、重心前後位置 LCG " + rt::number_text(*s.LCG) + " m の復原性");
    rt.print_line("(自由トリム: 各横傾斜角で、浮心が重心の鉛直線上にくるトリムで計算)");
    rt.print_line(report_line("釣り合いの喫水 船尾", s.GZ.draught_aft, "m", kColumns));
    rt.print_line(report_line("               中央", s.GZ.draught_mid, "m", kColumns));
    rt.print_line(report_line("               船首", s.GZ.draught_fore, "m", kColumns));
    rt.print_line(report_line("トリム (船尾が深いとき正)", s.GZ.upright_trim, "m", kColumns));
  } else if (s.TRIM != 0) {
    rt.print_line(draught + " (中央)、トリム " + rt::number_text(s.TRIM) + " m、" + kg +
                  " の復原性 (トリムを保ったまま横に傾けて計算。--lcg で自由トリム)");
  } else {
    rt.print_line(draught + "、" + kg + " の復原性 (縦傾斜なしのまま横に傾けて計算)");
  }
  rt.print_line(report_line("GM = KMt - KG", s.GZ.GM, "m", kColumns));
  rt.print_line(report_line("最大の GZ", s.GZ.largest_gz, "m (横傾斜 " + rt::number_text(s.GZ.largest_gz_heel) + "度)",
                            kColumns));
  for (const std::string& line : flooding_lines(s)) rt.print_line(line);
  rt.print_line("これらは実物大の船のための基準で、模型の値には当てはまりません");
  for (const Criterion& c : s.GZ.criteria)
    rt.print_line(report_line(c.label, c.value, c.unit, kColumns) + " (" + rt::number_text(c.least) + " 以上) " +
                  (c.holds ? "合格" : "不合格"));
}

void DRAW_GZ(State& s, rt::Runtime&) {
  if (!s.KG) return;
  s.GZ_SVG = gz_svg(s.OFF, s.OFN, s.ROWS.back(), s.GZ);
  // The report gets pointers to the offsets and the last row rather than copies, so both must stay
  // in place during the call.
  s.REPORT = stability_report({.off = &s.OFF, .file_name = s.OFN, .row = &s.ROWS.back(), .density = s.DENSITY, .lcg = s.LCG,
                               .trim = s.TRIM, .heights_from = heights_from(s), .flooding = flooding_lines(s)},
                              s.GZ);
}

void COMPUTE_AREA_CURVES(State& s, rt::Runtime&) {
  const Particulars& row = s.ROWS.back();
  double draught = row.draught, trim = row.trim;
  if (s.LCG) {
    // With a known centre of gravity the ship needn't float at the row's draught and trim. The
    // row's volume is kept, and the level and trim at which it floats upright replace both values.
    const Afloat upright = afloat(s.HULL, row.volume, row.draught, 0, s.TRIMMING, row.trim);
    draught = upright.level;
    trim = upright.trim;
  }
  s.SAC = sectional_area_curve(s.HULL, draught, trim);
  // Set after the curve is assigned, because that assignment replaces the whole object and would
  // wipe the flag.
  s.SAC.loading = s.LCG.has_value();
  // Takes the waterline at each section from the area curve just computed, so the two calls can't
  // be swapped.
  s.BONJEAN = bonjean_curves(s.HULL, s.SAC.section_waterline);
}

void DRAW_AREA_CURVES(State& s, rt::Runtime&) {
  std::string condition = "喫水 " + rt::number_text(float(s.SAC.draught)) + " m";
  // A loading condition states its trim even when that is 0, since it was solved for and not
  // assumed.
  if (s.SAC.loading || s.SAC.trim != 0)
    condition += " (中央)、トリム " + rt::number_text(float(s.SAC.trim)) + " m (船尾が深いとき正)";
  else
    condition += " (縦傾斜なし)";
  if (s.SAC.loading) condition = "積付状態の釣り合い " + condition;
  s.SAC_SVG = sac_svg(s.OFF, s.OFN, s.HULL, s.SAC, condition);
  s.BONJEAN_SVG = bonjean_svg(s.OFF, s.OFN, s.HULL, s.BONJEAN, s.SAC, condition);
}

void SAVE_FILES(State& s, rt::Runtime& rt) {
  s.CSV_NAME = beside(s.OFN, ".csv");
  s.SVG_NAME = beside(s.OFN, ".svg");
  s.KN_NAME = hull::beside(s.OFN, "-kn.csv");
  // Every table is built before anything is written, so an exception while building one leaves no
  // partial set of files.
  const std::string table = hydro_table(s.ROWS), kn = kn_table(s.KN, s.LCG.has_value()), gz = s.KG ? gz_table(s.GZ) : "";
  const std::string sac = sac_table(s.SAC), bonjean = bonjean_table(s.BONJEAN);
  std::vector<rt::FileToWrite> files = {{s.CSV_NAME, table}, {s.SVG_NAME, s.SVG}, {s.KN_NAME, kn}};
  // The GZ table, its drawing and the stability report exist only with a KG; without one their
  // names stay unset and no empty files are written.
  if (s.KG) {
    s.GZ_NAME = hull::beside(s.OFN, "-gz.csv");
    s.GZ_SVG_NAME = hull::beside(s.OFN, "-gz.svg");
    files.push_back({s.GZ_NAME, gz});
    files.push_back({s.GZ_SVG_NAME, s.GZ_SVG});
    s.REPORT_NAME = hull::beside(s.OFN, "-stability.svg");
    files.push_back({s.REPORT_NAME, s.REPORT});
  }
  files.push_back({hull::beside(s.OFN, "-sac.csv"), sac});
  files.push_back({hull::beside(s.OFN, "-sac.svg"), s.SAC_SVG});
  files.push_back({hull::beside(s.OFN, "-bonjean.csv"), bonjean});
  files.push_back({hull::beside(s.OFN, "-bonjean.svg"), s.BONJEAN_SVG});
  rt.write_files(files);
  rt.print_line("");
  // Reached only once write_files has returned, so a failure that throws there announces no file
  // as saved.
  for (const rt::FileToWrite& file : files) rt.print_line(file.name + "をセーブしました");
}

}  // namespace hullstat
