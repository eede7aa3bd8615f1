// READ_POINTS and SAVE_RAW: the point list in, and its checkpoint copy out.

#include <string>
#include <string_view>

#include "hullsect/stages.h"
#include "runtime/loops.h"

namespace hullsect {

namespace {

constexpr std::string_view kOpenTitle = "ファイルのオープン";
constexpr std::string_view kOpenFilter = "3Dデータ(*.csv);そのほか(*.*)";
constexpr std::string_view kReading = "読み込み中     : #######";
constexpr std::string_view kBowSide = "写真撮影時船首方向は左右どちらですか？ 1)左側 2)右側";

}  // namespace

void READ_POINTS(State& s, rt::Runtime& rt) {
  rt.clear();
  if (!s.ARGS.named.empty()) {
    // Named on the command line: no dialog, and no answer taken for one.
    s.SFN = s.ARGS.named;
    rt.print_line(s.SFN);
  } else {
    std::string FL(kOpenFilter);
    std::string F = rt.open_dialog(kOpenTitle, "*.csv", FL);
    while (F == rt::kCancel) {
      rt.print_line(kNoFileName);
      F = rt.open_dialog(kOpenTitle, "*.csv", FL);
    }
    s.SFN = F;
  }
  // No longer than the most points the arrays take, so that an endless or
  // huge file costs no more than the largest list this program can use.
  const std::string most = std::to_string(s.DN) + "点の点リスト";
  rt.open_read(s.SFN, {size_t(s.DN) * 3 * rt::kFieldBytes, most});
  int I = 1;
  while (!rt.eof()) {
    // The arrays end at DN: a longer list stops the run before anything is
    // stored past them or any checkpoint is written.
    if (I > s.DN)
      throw rt::Fault(s.SFN + ": 点の数が上限の" + std::to_string(s.DN) + "点を超えています");
    // One point a line: a fourth field (a numbering column, say) or a
    // missing one is a fault, not a point made of the next line's fields.
    float xyz[3];
    rt.read_numbers(xyz);
    s.X3D[I] = xyz[0];
    s.Y3D[I] = xyz[1];
    s.Z3D[I] = xyz[2];
    // Millimetres to metres, each quotient rounded to single precision.
    s.X3D[I] = float(double(s.X3D[I]) / 1000.0);
    s.Y3D[I] = float(double(s.Y3D[I]) / 1000.0);
    s.Z3D[I] = float(double(s.Z3D[I]) / 1000.0);
    ++I;
  }
  s.TD_NUM = I - 1;
  rt.progress_line(2, kReading, {float(s.TD_NUM)});
  rt.close();
  s.BOW_D = rt.prompt_number(kBowSide);
  while (s.BOW_D != 1 && s.BOW_D != 2) s.BOW_D = rt.prompt_number(kBowSide);
}

void SAVE_RAW(State& s, rt::Runtime& rt) {
  rt.open_write("TEST0.dat");
  rt.write_record({float(s.TD_NUM)});
  rt::counted_loop(1, s.TD_NUM, [&](int I) { rt.write_record({s.X3D[I], s.Y3D[I], s.Z3D[I]}); });
  rt.close();
}

}  // namespace hullsect
