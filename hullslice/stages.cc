/*
 * Turns a hull's triangle mesh into an offsets file, as a chain of steps that share one State. The
 * options and the mesh name are settled first, the mesh is read and moved into the X along, Y up,
 * Z across frame in metres, then slice.h cuts it and the sections are reported and saved. The
 * steps depend on that order: the cut needs the sizes and the frame that PLACE_FRAME sets, and the
 * report and the file need the sections of the cut. PLACE_FRAME rewrites the coordinates in place,
 * so it must run once only for a mesh read. Input that cannot be used throws rt::Fault with a
 * message for the user, while lesser findings gather in WARNINGS for SHOW_SECTIONS.
 */
#include "hullslice/stages.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "hull/offsets_input.h"
#include "runtime/number_text.h"
#include "runtime/records.h"
#include "runtime/utf8.h"

namespace hullslice {

namespace {

// A report line: the label padded so that the colons line up.
std::string report_line(std::string_view label, const std::string& value) {
  // The pad is counted in text columns, not bytes, because the labels are mostly Japanese; a label
  // wider than 16 columns gets no padding.
  std::string line(label);
  line.append(std::size_t(std::max(0, 16 - rt::text_columns(label))), ' ');
  return line + ": " + value;
}

std::string metres(double v) { return rt::number_text(float(v)) + " m"; }

// Being noreturn, it lets callers go on to use the value right after the check, as number_of does
// when it dereferences its optional.
[[noreturn]] void bad_value(std::string_view option, const std::string& value, std::string_view expected) {
  throw rt::Fault(std::string(option) + " の値 " + rt::quoted_for_message(value) + " は使えません (" +
                  std::string(expected) + ")");
}

// Gives 0, 1 or 2 for x, y or z, whatever the subset in `axes`: with "yz", y is still 1. The size
// test is needed beside the search, since find also succeeds for an empty value and for a run such
// as "xy".
int axis_of(std::string_view option, const std::string& value, std::string_view axes) {
  const std::size_t at = axes.find(value);
  if (value.size() != 1 || at == std::string_view::npos) {
    std::string expected;
    for (char a : axes) expected += std::string(expected.empty() ? "" : "、") + a;
    bad_value(option, value, expected + " のどれか");
  }
  return int(value[0] - 'x');
}

float number_of(std::string_view option, const std::string& value) {
  const std::optional<float> v = rt::parse_typed_number(value);
  if (!v) bad_value(option, value, "数のはずです");
  return *v;
}

// The mesh's coordinate in metres.
float in_metres(const State& s, float v) { return float(double(v) * s.UNIT); }

}  // namespace

// Only fields whose option was given are overwritten; the others keep what State already holds.
void TAKE_OPTIONS(State& s, rt::Runtime&) {
  const rt::CommandLine& line = s.LINE;
  if (auto v = line.value("--length-axis")) s.LENGTH_AXIS = axis_of("--length-axis", *v, "xyz");
  if (auto v = line.value("--up")) s.UP_AXIS = axis_of("--up", *v, "yz");
  // Tested even when just one of the two was given, as it may clash with the value the other still
  // holds.
  if (s.LENGTH_AXIS == s.UP_AXIS)
    throw rt::Fault("長さ方向の軸 (--length-axis) と上向きの軸 (--up) が同じです");
  // The axis numbers add up to 0 + 1 + 2 = 3, so the third is what remains: length x (0) and up z
  // (2) leave 1, y. This holds only for two different axes.
  s.ACROSS_AXIS = 3 - s.LENGTH_AXIS - s.UP_AXIS;
  if (auto v = line.value("--bow")) {
    if (*v != "+" && *v != "-") bad_value("--bow", *v, "+ か -");
    s.BOW = *v == "+" ? 1 : -1;
  }
  if (auto v = line.value("--units")) {
    if (*v == "mm") {
      s.UNIT = 0.001;
    } else if (*v == "cm") {
      s.UNIT = 0.01;
    } else if (*v == "m") {
      s.UNIT = 1;
    } else if (*v == "in") {
      s.UNIT = 0.0254;
    } else {
      bad_value("--units", *v, "mm、cm、m、in のどれか");
    }
    s.UNIT_NAME = *v;
  }
  // Kept in the mesh's own units and converted in PLACE_FRAME, unlike --lpp, which is in metres
  // already.
  if (auto v = line.value("--centre-plane")) s.CENTRE_PLANE = number_of("--centre-plane", *v);
  if (auto v = line.value("--lpp")) {
    s.ARG_LPP = number_of("--lpp", *v);
    // Written as "not within the range" so that a NaN is refused too.
    if (!(*s.ARG_LPP > 0 && *s.ARG_LPP <= hull::kLargestValue))
      bad_value("--lpp", *v, "0 より大きく " + rt::number_text(hull::kLargestValue) + " m までの長さのはずです");
  }
  if (line.value("--sections") && line.value("--at"))
    throw rt::Fault("--sections と --at は一緒には使えません");
  if (auto v = line.value("--sections")) {
    const float n = number_of("--sections", *v);
    if (!(n >= 1 && n <= 1000 && n == std::floor(n))) bad_value("--sections", *v, "1 から 1000 までの整数");
    s.SECTIONS = int(n);
  }
  if (auto v = line.value("--at")) {
    std::string_view rest = *v;
    // The last item has no comma, and substr up to npos takes all that is left. The break must
    // come before remove_prefix: npos + 1 wraps to 0, and the loop would never end.
    for (;;) {
      const std::size_t comma = rest.find(',');
      const std::string item(rest.substr(0, comma));
      const std::optional<float> station = rt::parse_typed_number(item);
      if (!station) bad_value("--at", *v, "ステーション番号をコンマで区切って");
      s.AT.push_back(*station);
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
    if (s.AT.size() > 1000) bad_value("--at", *v, "断面は 1000 まで");
  }
  if (auto v = line.value("--side")) {
    if (*v != "starboard" && *v != "port") bad_value("--side", *v, "starboard か port");
    s.PORT = *v == "port";
  }
}

void CHOOSE_MESH(State& s, rt::Runtime& rt) {
  rt.clear();
  s.MFN = s.LINE.names.empty() ? "" : s.LINE.names.front();
  if (s.MFN.empty()) {
    s.MFN = rt.open_dialog("ファイルのオープン", "*.stl", "メッシュ(*.stl;*.obj;*.ply);そのほか(*.*)");
    if (s.MFN == rt::kCancel) {
      rt.print_line("ファイル名が入力されていません");
      rt.end(1);
    }
  }
  rt.print_line(s.MFN);
}

void READ_MESH(State& s, rt::Runtime& rt) {
  const std::string bytes = rt.read_file(s.MFN, {kMostBytes, "メッシュファイル"});
  s.MESH = read_mesh(bytes, s.MFN);
  // PLACE_FRAME starts its minimum and maximum from the first corner, so an empty mesh must stop
  // here.
  if (s.MESH.triangles() == 0) throw rt::Fault(s.MFN + ": 三角形がひとつもありません");
  rt.print_line(report_line("形式", s.MESH.FORMAT));
  rt.print_line(report_line("三角形", std::to_string(s.MESH.triangles())));
}

void PLACE_FRAME(State& s, rt::Runtime& rt) {
  std::vector<float>& T = s.MESH.T;
  // All that follows, the printed ranges included, is in metres.
  for (float& v : T) v = in_metres(s, v);
  // The range is tested both as a double and as a float: from -3e38 to 3e38 the length of 6e38
  // fits a double, but not the float it is stored in.
  for (int a = 0; a < 3; ++a) {
    s.MIN[a] = s.MAX[a] = T[std::size_t(a)];
    for (std::size_t i = std::size_t(a); i < T.size(); i += 3) {
      s.MIN[a] = std::min(s.MIN[a], T[i]);
      s.MAX[a] = std::max(s.MAX[a], T[i]);
    }
    // Finite coordinates in metres that lie too far apart for a float.
    if (!std::isfinite(double(s.MAX[a]) - s.MIN[a]) || !std::isfinite(float(double(s.MAX[a]) - s.MIN[a])))
      throw rt::Fault(s.MFN + ": 座標の範囲が大きすぎて計算できません");
    const std::string name(1, char('x' + a));
    rt.print_line(report_line("範囲 " + name, metres(s.MIN[a]) + " から " + metres(s.MAX[a]) + " (" +
                                                   metres(double(s.MAX[a]) - s.MIN[a]) + ")"));
  }
  const int L = s.LENGTH_AXIS, U = s.UP_AXIS, C = s.ACROSS_AXIS;
  // Without the option the plane lies halfway across the mesh, which suits only a mesh with both
  // sides. That midpoint is always within the range, so the test below can fail only when
  // CENTRE_PLANE is set and may be dereferenced.
  s.CENTRE = s.CENTRE_PLANE ? in_metres(s, *s.CENTRE_PLANE) : float((double(s.MIN[C]) + s.MAX[C]) / 2);
  // Outside the mesh, every point would lie on one side of a plane that
  // is no plane of symmetry of it.
  if (!(s.CENTRE >= s.MIN[C] && s.CENTRE <= s.MAX[C]))
    throw rt::Fault("--centre-plane " + rt::number_text(*s.CENTRE_PLANE) + ": 中心面はメッシュの幅方向の範囲 (" +
                    metres(s.MIN[C]) + " から " + metres(s.MAX[C]) + ") の中で指定してください");
  // Towards the starboard side: forward × up, when (length, up, across) is
  // in the order of x, y, z.
  const bool cyclic = (U - L + 3) % 3 == 1;
  // For length x and up z, (2 - 0 + 3) % 3 is 2, not cyclic: with the bow at +x, starboard is
  // towards -y and the factor is -1. Turning the bow round or asking for port flips the sign
  // again.
  const double across = double(s.BOW) * (cyclic ? 1 : -1) * (s.PORT ? -1 : 1);
  for (std::size_t i = 0; i < T.size(); i += 3) {
    // All three are read before any is written, because the results go into the same slots.
    const double l = T[i + std::size_t(L)], u = T[i + std::size_t(U)], c = T[i + std::size_t(C)];
    // Either way the aft end comes to X = 0 and the bow to LALL.
    T[i] = float(s.BOW > 0 ? l - s.MIN[L] : s.MAX[L] - l);
    T[i + 1] = float(u - s.MIN[U]);
    T[i + 2] = float((c - s.CENTRE) * across) + 0.0f;
  }
  s.LALL = float(double(s.MAX[L]) - s.MIN[L]);
  // Must come before LPP is taken from LALL, since LPP is a divisor from here on.
  if (s.LALL == 0) throw rt::Fault(s.MFN + ": メッシュに長さがありません (長さ方向の座標がすべて同じです)");
  s.LPP = s.ARG_LPP ? *s.ARG_LPP : s.LALL;
  // About the centre plane: twice the half-breadth of the side reaching
  // furthest from it, so that a mesh of one side has its whole breadth.
  s.BRTH = float(2 * std::max(double(s.MAX[C]) - s.CENTRE, s.CENTRE - double(s.MIN[C])));
  s.DPTH = float(double(s.MAX[U]) - s.MIN[U]);
  // No option sets a draft, so the whole depth stands for it.
  s.DRAFT = s.DPTH;
  // What the offsets file's readers take: a mesh this large is most likely
  // in other units than the ones given.
  const std::pair<const char*, float> sizes[] = {{"全長 LALL", s.LALL}, {"幅", s.BRTH}, {"深さ", s.DPTH}};
  for (const auto& [what, size] : sizes)
    if (size > hull::kLargestValue)
      throw rt::Fault(s.MFN + ": " + what + " " + metres(size) + " がオフセットファイルの上限の " +
                      metres(hull::kLargestValue) + " を超えます (--units を確かめてください)");
  // The bow end has the highest station number a section can get, so this one test bounds them
  // all: LALL 120 m with LPP 100 m gives 12.
  if (double(s.LALL) / s.LPP * 10 > hull::kLargestValue)
    throw rt::Fault("垂線間長 LPP " + metres(s.LPP) + " では、全長 " + metres(s.LALL) +
                    " の船首端の断面位置がオフセットファイルの上限の " + rt::number_text(hull::kLargestValue) +
                    " を超えます (--lpp を確かめてください)");
  rt.print_line(report_line("全長 LALL", metres(s.LALL)));
  rt.print_line(report_line("垂線間長 LPP", metres(s.LPP)));
  rt.print_line(report_line("幅", metres(s.BRTH)));
  rt.print_line(report_line("深さ", metres(s.DPTH)));
}

void CUT_SECTIONS(State& s, rt::Runtime&) {
  std::vector<float> X;
  if (s.AT.empty()) {
    // The middles of equal parts, so that no plane falls on an end: 20 sections of 100 m lie at
    // 2.5, 7.5, up to 97.5 m.
    for (int k = 1; k <= s.SECTIONS; ++k) X.push_back(float((k - 0.5) / s.SECTIONS * s.LALL));
  } else {
    for (float station : s.AT) {
      // Station 0 is the aft end and 10 lies one LPP fore of it; numbers above 10 are accepted
      // while they stay within the mesh.
      const float x = float(double(station) / 10 * s.LPP);
      if (!(x >= 0 && x <= s.LALL))
        throw rt::Fault("ステーション " + rt::number_text(station) + " (船尾端から " + metres(x) +
                        ") はメッシュの長さ (" + metres(s.LALL) + ") の外です");
      X.push_back(x);
    }
  }
  const Cuts cuts = cut_triangles(s.MESH.T, X, float(double(s.LALL) / 2));
  s.DEGENERATE = cuts.degenerate;
  // The longest gap to bridge, a quarter of breadth plus depth: 0.75 m for a breadth of 2 m and a
  // depth of 1 m.
  const float limit = float((double(s.BRTH) + s.DPTH) / 4);
  // A millionth of the largest size, 0.1 mm for a hull of 100 m.
  const double tolerance = 1e-6 * std::max({double(s.LALL), double(s.BRTH), double(s.DPTH)});
  std::size_t points = 0;
  for (std::size_t k = 0; k < X.size(); ++k) {
    Section sec;
    sec.X = X[k];
    sec.CSD = float(double(X[k]) / s.LPP * 10);
    const std::string where = "ステーション " + rt::number_text(sec.CSD);
    if (cuts.at[k].chains.empty())
      throw rt::Fault(s.MFN + ": " + where + " (船尾端から " + metres(X[k]) + ") を横切る三角形がありません");
    s.REPEATED += cuts.at[k].repeated;
    sec.outline = hull_outline(cuts.at[k], limit);
    sec.points = thin(sec.outline.side, tolerance);
    points += sec.points.size();
    const Outline& o = sec.outline;
    for (const Bridge& b : o.bridges)
      s.WARNINGS.push_back(where + ": 輪郭の穴 (幅 " + metres(b.size) + "、高さ " + metres(b.Y) +
                           "、半幅 " + metres(b.Z) + " から) を直線でつなぎました");
    if (o.others > 0)
      s.WARNINGS.push_back(where + ": 船体の輪郭のほかに輪郭が " + std::to_string(o.others) +
                           " 個あります (キール、舵、バルブなど。最大のものは幅 " + metres(o.others_width) +
                           "、高さ " + metres(o.others_height) + ")。船体の輪郭だけを書きます");
    if (o.mirrored)
      s.WARNINGS.push_back(where + ": " + (s.PORT ? "左舷" : "右舷") + "側にメッシュがないので、" +
                           (s.PORT ? "右舷" : "左舷") + "側を書きます");
    if (o.other.empty() && !o.mirrored)
      s.WARNINGS.push_back(where + ": 片舷だけのメッシュです");
    // A missing half gives a difference of 0, so a mesh of one side gets no second warning here.
    // The halves are compared before thinning.
    const Difference d = side_difference(o.side, o.other);
    if (d.size > 0.01 * s.BRTH)
      s.WARNINGS.push_back(where + ": 左右の半幅の差が幅の1%を超えています (最大 " + metres(d.size) + "、高さ " +
                           metres(d.height) + ")");
    // `o` refers into `sec`, so the move has to be the last use of either.
    s.SECTIONS_CUT.push_back(std::move(sec));
  }
  if (points > kMostPoints)
    throw rt::Fault("断面の点が " + std::to_string(points) + " 個あり、オフセットファイルの上限の " +
                    std::to_string(kMostPoints) + " 個を超えています (--sections を減らしてください)");
  // Stations given with --at may come in any order, while the sections are shown and written from
  // aft to fore.
  std::stable_sort(s.SECTIONS_CUT.begin(), s.SECTIONS_CUT.end(),
                   [](const Section& a, const Section& b) { return a.X < b.X; });
  std::size_t middle = 0;
  for (std::size_t k = 0; k < s.SECTIONS_CUT.size(); ++k) {
    s.SECTIONS_CUT[k].CSN = "Q";
    // The strict comparison leaves a tie to the section further aft: of stations 3.75 and 6.25,
    // the first is taken.
    if (std::abs(double(s.SECTIONS_CUT[k].CSD) - 5) < std::abs(double(s.SECTIONS_CUT[middle].CSD) - 5)) middle = k;
  }
  s.SECTIONS_CUT[middle].CSN = "M";
  if (s.DEGENERATE > 0)
    s.WARNINGS.push_back("面積のない三角形 " + std::to_string(s.DEGENERATE) + " 個を除きました");
  // Counts cuts, not triangles: one repeated triangle crossed by three planes adds three.
  if (s.REPEATED > 0)
    s.WARNINGS.push_back("重なった三角形の切り口 " + std::to_string(s.REPEATED) + " 個を除きました");
}

void SHOW_SECTIONS(State& s, rt::Runtime& rt) {
  rt.print_line(report_line("断面数", std::to_string(s.SECTIONS_CUT.size()) + " (" + (s.PORT ? "左舷" : "右舷") + ")"));
  for (const Section& sec : s.SECTIONS_CUT)
    rt.print_line("  ステーション " + rt::number_text(sec.CSD) + " (" + metres(sec.X) + ") : " +
                  std::to_string(sec.points.size()) + " 点");
  if (s.WARNINGS.empty()) return;
  rt.print_line("注意:");
  for (const std::string& w : s.WARNINGS) rt.print_line("  " + w);
}

void SAVE_OFFSETS(State& s, rt::Runtime& rt) {
  s.OFN = hull::beside(s.MFN, ".OFF");
  // The name record: the file's own name, not the folder it was written in.
  hull::Offsets off{.SFN = hull::own_name(s.OFN), .LALL = s.LALL, .LPP = s.LPP, .BRTH = s.BRTH, .DPTH = s.DPTH,
                    .DRAFT = s.DRAFT, .sections = {}};
  for (const Section& sec : s.SECTIONS_CUT) {
    // `out` stays valid only until the next emplace_back, so it is filled within this turn of the
    // loop.
    hull::Section& out = off.sections.emplace_back(hull::Section{.CSD = sec.CSD, .CSN = sec.CSN, .Y3D = {}, .Z3D = {}});
    for (const Point& p : sec.points) {
      out.Y3D.push_back(p.Y);
      out.Z3D.push_back(p.Z);
    }
  }
  // The whole text is made before write_file is entered, so a failure in making it leaves no
  // half-written file.
  rt.write_file(s.OFN, hull::offsets_text(off, s.OFN));
  rt.print_line("");
  rt.print_line(s.OFN + "をセーブしました");
}

}  // namespace hullslice
