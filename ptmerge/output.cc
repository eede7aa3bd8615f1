#include "ptmerge/stages.h"

namespace ptmerge {

void SAVE_MERGED(State& s, rt::Runtime& rt) {
  rt.clear();
  s.FL = "3Dデータ(*.csv);そのほか(*.*)";
  s.FILENAME = rt.save_dialog("出力ファイルの指定", "save.csv", s.FL);
  if (s.FILENAME == rt::kCancel) {
    rt.print_line("ファイル名が入力されていません");
    rt.end(1);
  }
  rt.open_write(s.FILENAME);
  // View B in view A's frame, then view A as read. Each loop writes at least
  // the record at index 0, even for a view without records.
  counted_loop(0, s.B_NUM - 1, [&](int i) { rt.write_record({s.X3D_B[i], s.Y3D_B[i], s.Z3D_B[i]}); });
  counted_loop(0, s.A_NUM - 1, [&](int i) { rt.write_record({s.X3D_A[i], s.Y3D_A[i], s.Z3D_A[i]}); });
  rt.close();
  rt.print_line("");
  rt.print_line(s.FILENAME + "をセーブしました");
  rt.print_line("");
}

}  // namespace ptmerge
