// The common Save As dialog driven as an operator would: a thread finds the
// dialog's window, types a name into it and presses its button. Needs a
// desktop: run under a virtual X display (xvfb-run) by its test.

#include "runtime/windows/desktop.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <dlgs.h>

#include <thread>

#include "runtime/file_filter.h"
#include "runtime/text.h"
#include "runtime/windows/io.h"
#include "runtime/windows/stop_fixture.h"

namespace rt {
namespace {

const char* const kTitle = "ファイルの保存";

// Waits for the dialog, then types `name` and presses OK, or presses Cancel
// when `name` is empty.
void answer_dialog(const std::wstring& name) {
  const std::wstring title = widen_shown(kTitle);
  for (int tries = 0; tries < 400; ++tries) {
    if (HWND dialog = FindWindowW(L"#32770", title.c_str())) {
      Sleep(200);  // its controls are filled in after the window shows
      const int button = name.empty() ? IDCANCEL : IDOK;
      if (!name.empty()) SetDlgItemTextW(dialog, cmb13, name.c_str());
      SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
      return;
    }
    Sleep(50);
  }
}

TEST(CommonDialogs, SaveAsAddsTheChosenFiltersExtensionToATypedName) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  std::string folder = narrow(temp);
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();
  struct Case {
    std::string initial;  // the pattern whose choice the dialog starts with
    std::wstring typed;
    DesktopAnswer::Outcome outcome;
    std::string name;
  };
  const Case cases[] = {
      {"*.OFF", L"wigley", DesktopAnswer::chosen, folder + "\\wigley.OFF"},
      {"*.OFF", L"wigley.txt", DesktopAnswer::chosen, folder + "\\wigley.txt"},
      {"*.*", L"wigley", DesktopAnswer::chosen, folder + "\\wigley"},  // every name: no extension to add
      {"*.OFF", L"", DesktopAnswer::cancelled, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.initial + " " + narrow(c.typed));
    CommonDialogs dialogs;
    std::thread operator_at_desk(answer_dialog, c.typed);
    const DesktopAnswer answer =
        dialogs.choose({true, kTitle, c.initial, parse_filter("データファイル(*.OFF);そのほか(*.*)")}, folder);
    operator_at_desk.join();
    ASSERT_NE(answer.outcome, DesktopAnswer::failed) << "no desktop: run under xvfb-run";
    EXPECT_EQ(answer.outcome, c.outcome);
    // Wine's dialog writes the filter's extension in small letters; names
    // are the same in either case on Windows.
    EXPECT_TRUE(equal_ignoring_case(answer.name, c.name)) << answer.name;
  }
}

TEST(SessionEndChild, SavesOrWaitsUntilEnded) { stop_test::be_the_child(); }

// A program with windows hears of a logoff or a shutdown from the desktop,
// by a message to its windows, and not from the console; the message is
// sent here as the desktop would send it, to the run's hidden window.
TEST(SessionEnd, ALogoffOrAShutdownEndsARunThatWaitsAsTheConsolesClosingDoes) {
  struct Case {
    const char* what;
    LPARAM why;
  };
  for (const Case& c : {Case{"logging off", ENDSESSION_LOGOFF}, Case{"shutting down", 0}}) {
    SCOPED_TRACE(c.what);
    stop_test::EarlierFile here;
    LRESULT may_end = FALSE;
    const DWORD status = stop_test::run_child("SessionEndChild.*", here.folder(), stop_test::kNoEvent, false, [&](DWORD child) {
      // The child's own window of that class, once it is made.
      HWND window = nullptr;
      for (int tries = 0; !window && tries < 400; ++tries) {
        for (HWND w = nullptr; (w = FindWindowExW(nullptr, w, kSessionWindow, nullptr)) != nullptr;) {
          DWORD owner = 0;
          GetWindowThreadProcessId(w, &owner);
          if (owner == child) window = w;
        }
        if (!window) Sleep(25);
      }
      ASSERT_TRUE(window) << "no window of the run's";
      may_end = SendMessageW(window, WM_QUERYENDSESSION, 0, c.why);
      SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, c.why, SMTO_ABORTIFHUNG, 5000, nullptr);
    });
    EXPECT_TRUE(may_end) << "the run does not hold the session up";
    EXPECT_EQ(status, DWORD(STATUS_CONTROL_C_EXIT));
    EXPECT_EQ(stop_test::contents_of(here.target()), stop_test::kEarlier);
  }
}

}  // namespace
}  // namespace rt
