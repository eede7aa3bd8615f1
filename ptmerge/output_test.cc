#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ptmerge/stages.h"
#include "ptmerge/test_views.h"

namespace ptmerge {
namespace {

using ::testing::Field;
using ::testing::Throws;
using Saver = testing::StageRun;

TEST(SaveMerged, WritesViewBThenViewAAsRecordsOfXYZ) {
  Saver v({"out/merged points.csv"});
  v.s.B_NUM = 2;
  v.s.A_NUM = 3;
  for (int i = 0; i < 3; ++i) {
    v.s.X3D_A[i] = 1000.5f + float(i), v.s.Y3D_A[i] = -0.125f, v.s.Z3D_A[i] = 1e-5f;
    v.s.X3D_B[i] = float(i), v.s.Y3D_B[i] = 1e7f, v.s.Z3D_B[i] = 0.1f;
  }
  v.disk.files["out/merged points.csv"] = "an older file\n";
  v.rt.print_line("an angle");
  SAVE_MERGED(v.s, v.rt);
  EXPECT_EQ(v.disk.files["out/merged points.csv"],
            "0,1e+07,0.1\n1,1e+07,0.1\n1000.5,-0.125,1e-05\n1001.5,-0.125,1e-05\n1002.5,-0.125,1e-05\n");
  // The window was cleared; the saved list is named below the dialog.
  EXPECT_EQ(v.rt.screen().text(), "\nout/merged points.csvをセーブしました\n");
  EXPECT_EQ(v.s.FILENAME, "out/merged points.csv");
}

TEST(SaveMerged, AListThatCannotBeWrittenIsAFaultAndNotSaidToBeSaved) {
  Saver v({"ro.csv"});
  v.disk.unwritable.insert("ro.csv");
  EXPECT_THROW(SAVE_MERGED(v.s, v.rt), rt::Fault);
  EXPECT_EQ(v.rt.screen().text(), "");
}

TEST(SaveMerged, AViewWithoutRecordsStillGivesItsRecordAtIndexZero) {
  Saver v({"m.csv"});
  v.s.X3D_B[0] = 4, v.s.Y3D_B[0] = 5, v.s.Z3D_B[0] = 6;  // where the shift put it
  SAVE_MERGED(v.s, v.rt);
  EXPECT_EQ(v.disk.files["m.csv"], "4,5,6\n0,0,0\n");
}

TEST(SaveMerged, ACancelledDialogEndsTheRunAndWritesNothing) {
  Saver v({""});
  v.s.A_NUM = v.s.B_NUM = 1;
  EXPECT_THAT([&] { SAVE_MERGED(v.s, v.rt); }, Throws<rt::EndRun>(Field(&rt::EndRun::status, 1)));
  EXPECT_TRUE(v.disk.files.empty());
  EXPECT_EQ(v.rt.screen().text(), "ファイル名が入力されていません\n");
  EXPECT_NE(v.term.out.find("【出力ファイルの指定】 3Dデータ(*.csv);そのほか(*.*)\n保存するファイル [save.csv]: "),
            std::string::npos);
}

}  // namespace
}  // namespace ptmerge
