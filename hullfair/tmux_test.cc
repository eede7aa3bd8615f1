// hullfair in a real terminal (tmux), typed at as an operator would: the
// open dialog, the report on the screen, the two files beside the hull; a
// tolerance the hull cannot meet refused with its reason and nothing saved.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "hull/offsets_file.h"
#include "hullfair/hull_forms_fixture.h"
#include "runtime/testkit/tmux_session.h"

namespace {

namespace fs = std::filesystem;

// Each test makes its own, so files saved by one run cannot satisfy or spoil the other's checks.
struct Hull {
  Hull() : tmux("hullfair_tmux") {
    // The session's folder exists by now, as members are built before this body runs. The stream
    // is a temporary, closed at the end of the statement, so the hull is fully written before a
    // test starts the program.
    std::ofstream(fs::path(tmux.folder()) / "form.OFF", std::ios::binary)
        << hull::offsets_text(hullfair::Form{}.offsets(1), "form.OFF");
  }
  rt::TmuxSession tmux;
};

TEST(Tmux, TheHullChosenInTheDialogIsFairedAndItsReportShown) {
  Hull hull;
  rt::TmuxSession& tmux = hull.tmux;
  if (!tmux.start({HULLFAIR}, 80, 40)) GTEST_SKIP() << "tmux cannot start here";
  ASSERT_TRUE(tmux.wait_for("開くファイル:")) << tmux.screen();
  // Two letters and Tab must complete to the full name; waiting for it keeps Enter from arriving
  // on a half-typed one.
  ASSERT_TRUE(tmux.type_and_wait("fo", "Tab", "開くファイル: form.OFF")) << tmux.screen();
  tmux.press("Enter");
  ASSERT_EQ(tmux.wait_exit(), 0) << tmux.screen();
  const std::string screen = tmux.screen();
  // Figures that depend on the fit are cut short: the noise is matched only as far as "0.", the
  // tolerance by its label alone.
  for (const char* shown : {"断面 21 (St. 10) は中心線上の輪郭として、測ったまま残しました", "測定の雑音 (推定)      : 0.",
                            "許容差                 : ", "外れ点                 : 0", "  WL 25 mm  ",
                            "form-faired.OFFをセーブしました", "form-fair.csvをセーブしました",
                            "form-fair.svgをセーブしました"})
    EXPECT_NE(screen.find(shown), std::string::npos) << shown << "\n" << screen;
  EXPECT_TRUE(fs::exists(fs::path(tmux.folder()) / "form-faired.OFF"));
  EXPECT_TRUE(fs::exists(fs::path(tmux.folder()) / "form-fair.csv"));
  EXPECT_TRUE(fs::exists(fs::path(tmux.folder()) / "form-fair.svg"));
}

TEST(Tmux, ATolerancePastTheHullsReachIsRefusedAndNothingSaved) {
  Hull hull;
  rt::TmuxSession& tmux = hull.tmux;
  // 0.05 mm against offsets made with 1 mm of noise leaves most points beyond the tolerance, so
  // the fit is refused.
  if (!tmux.start({HULLFAIR, "--tolerance", "0.05", "form.OFF"}, 80, 25)) GTEST_SKIP() << "tmux cannot start here";
  ASSERT_EQ(tmux.wait_exit(), 2) << tmux.screen();
  EXPECT_NE(tmux.screen().find("許容差 0.05 mm に収まるフェアな面を求められません"), std::string::npos) << tmux.screen();
  // Looked for only after the exit, when no file can still be on its way.
  EXPECT_FALSE(fs::exists(fs::path(tmux.folder()) / "form-faired.OFF"));
  EXPECT_FALSE(fs::exists(fs::path(tmux.folder()) / "form-fair.csv"));
}

}  // namespace
