// hullsect in a real terminal (tmux). The stages are still the spine's:
// the run sets up its console window, clears it and ends.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "runtime/tmux_session.h"

namespace {

namespace fs = std::filesystem;

TEST(Tmux, TheSpineSetsUpItsWindowAndEndsWithTheCursorAtTheTop) {
  fs::path folder = fs::temp_directory_path() / ("hullsect_tmux_" + std::to_string(getpid()));
  fs::create_directories(folder);
  {
    rt::TmuxSession tmux(folder.string());
    if (!tmux.start({HULLSECT}, 80, 25)) GTEST_SKIP() << "tmux cannot start here";
    ASSERT_EQ(tmux.wait_exit(), 0) << tmux.screen();
    EXPECT_EQ(tmux.show("#{pane_title}"), "hullsect");
    EXPECT_EQ(tmux.screen(), std::string(25, '\n'));
    EXPECT_EQ(tmux.show("#{cursor_x},#{cursor_y}"), "0,0");
  }
  fs::remove_all(folder);
}

}  // namespace
