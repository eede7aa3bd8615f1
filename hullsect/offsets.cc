// WRITE_CHECK_OFFSETS, FORCE_RISING_Y and SAVE_OFFSETS: the section offsets
// as measured to "TEST6.off", heights made to rise along each section, and
// the offsets file saved under the operator's name.

#include <cmath>
#include <string>
#include <string_view>

#include "hull/offsets_file.h"
#include "hullsect/stages.h"
#include "runtime/loops.h"

namespace hullsect {

namespace {

constexpr std::string_view kSaveQuestion = "データをセーブしますか   (y/n)  ";
constexpr std::string_view kSaveTitle = "ファイルの保存";
constexpr std::string_view kSaveFilter = "データファイル(*.OFF);そのほか(*.*)";
constexpr std::string_view kSaved = "をセーブしました";

// The offsets file named `file_name`: the name in SFN, the principal
// dimensions, the section count, then one block per section, in bow-side
// order.
void write_offsets(State& s, rt::Runtime& rt, const std::string& file_name) {
  s.LALL = s.X_RANGE;
  s.LPP = s.X_RANGE;
  s.BRTH = float(double(s.Z_RANGE) * 2);
  s.DPTH = s.Y_RANGE;
  s.DRAFT = s.Y_RANGE;
  hull::Offsets off{.SFN = s.SFN, .LALL = s.LALL, .LPP = s.LPP, .BRTH = s.BRTH, .DPTH = s.DPTH, .DRAFT = s.DRAFT,
                    .sections = {}};
  s.NUMCS = s.NUM_SS;
  rt::counted_loop(1, s.NUMCS, [&](int II) {
    // Sections count from the largest X; a bow on the left of the photographs
    // puts them in the file the other way round.
    const int I = s.BOW_D == 1 ? s.NUMCS + 1 - II : II;
    // With every point at one X there is no length to measure along: the
    // station value is then 0 rather than 0/0.
    s.CSD[I] = s.LPP == 0 ? 0.0f : float(double(s.X_MID[I]) / s.LPP * 10);
    // The mean X is a running float sum: only absurdly large coordinates can
    // overflow it, and no infinity may reach the file.
    if (!std::isfinite(s.CSD[I]))
      throw rt::Fault("断面" + std::to_string(I) + "の位置が大きすぎて計算できません");
    s.CSN[I] = I == s.NUMCS / 2 ? "M" : "Q";
    s.NUMPT[I] = s.G_NUM[I];
    hull::Section& sec = off.sections.emplace_back(hull::Section{.CSD = s.CSD[I], .CSN = s.CSN[I], .Y3D = {}, .Z3D = {}});
    rt::counted_loop(s.SN[I], s.SN[I] + s.G_NUM[I] - 1, [&](int J) {
      sec.Y3D.push_back(s.Y3D[J]);
      sec.Z3D.push_back(s.Z3D[J]);
    });
  });
  rt.write_file(file_name, hull::offsets_text(off, file_name));
}

}  // namespace

void WRITE_CHECK_OFFSETS(State& s, rt::Runtime& rt) {
  write_offsets(s, rt, "TEST6.off");
}

// One pass per section in girth order: a point lower than the one before it
// is lifted to 0.001 above it, and a lifted point is the reference for the
// next, so afterwards Y never falls along the section. The lifts are
// counted for the report: each is a height the saved file does not hold as
// measured.
void FORCE_RISING_Y(State& s, rt::Runtime&) {
  rt::counted_loop(1, s.NUMCS, [&](int I) {
    const int last = s.SN[I] + s.G_NUM[I] - 2;
    s.LIFTED[I] = 0;
    for (int J = s.SN[I]; J <= last; ++J)
      if (s.Y3D[J + 1] < s.Y3D[J]) {
        s.Y3D[J + 1] = float(double(s.Y3D[J]) + double(0.001f));
        ++s.LIFTED[I];
      }
  });
}

void SAVE_OFFSETS(State& s, rt::Runtime& rt) {
  for (;;) {
    rt.print_line("");
    const std::string OK = rt.prompt_text(kSaveQuestion);
    if (OK == "n" || OK == "N") return;
    const std::string FL(kSaveFilter);
    const std::string F = rt.save_dialog(kSaveTitle, "*.OFF", FL);
    if (F == rt::kCancel) {
      rt.print_line(kNoFileName);
      continue;
    }
    rt.print_line(F);
    s.SFN = F;
    write_offsets(s, rt, s.SFN);
    rt.print_line("");
    rt.print_line(s.SFN + std::string(kSaved));
    rt.print_line("");
    return;
  }
}

}  // namespace hullsect
