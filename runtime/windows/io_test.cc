// The console's events that end a run, sent while the run saves a file and
// while it waits. Wine sends neither the window's closing nor the session's
// end (nor Ctrl-C to a program on pipes): the run's own thread calls the
// handler, as the system would call it on a thread of its own.

#include "runtime/windows/io.h"

#include <gtest/gtest.h>

#include "runtime/windows/stop_fixture.h"

namespace rt {
namespace {

using namespace stop_test;

TEST(StopChild, SavesOrWaitsUntilEnded) { be_the_child(); }

TEST(StopEvents, EachEndsTheRunWithTheEarlierFileOrTheWholeNewOneAndNoTemporary) {
  struct Case {
    const char* what;
    DWORD event;
    bool saving;
    bool whole_new;  // else the earlier file
  };
  const Case cases[] = {
      {"Ctrl-C during a save: the new file whole, as on SIGINT", CTRL_C_EVENT, true, true},
      {"Ctrl-Break during a save", CTRL_BREAK_EVENT, true, true},
      {"the window closed during a save, which is given up", CTRL_CLOSE_EVENT, true, false},
      {"the user logging off during a save", CTRL_LOGOFF_EVENT, true, false},
      {"the machine shutting down during a save", CTRL_SHUTDOWN_EVENT, true, false},
      {"the window closed at a question", CTRL_CLOSE_EVENT, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EarlierFile here;
    EXPECT_EQ(run_child("StopChild.*", here.folder(), c.event, c.saving), DWORD(STATUS_CONTROL_C_EXIT));
    const std::string left = contents_of(here.target());
    // Compared whole, told by their sizes: 64 MiB would flood the log.
    EXPECT_TRUE(left == (c.whole_new ? new_file() : std::string(kEarlier))) << left.size() << " bytes";
    EXPECT_EQ(names_in(here.folder(), L".hullsave-"), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace rt
