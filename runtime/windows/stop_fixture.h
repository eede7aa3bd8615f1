#pragma once
// A run ended from outside, for the tests of the stop keys' handler and of
// the session's end: the test program started again as a child, which
// saves a large file over an earlier one or waits, as at a question, until
// it is ended.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "runtime/windows/disk.h"
#include "runtime/windows/io.h"

namespace rt::stop_test {

inline constexpr const char* kFolderVariable = "STOP_TEST_FOLDER";
inline constexpr const char* kEventVariable = "STOP_TEST_EVENT";
inline constexpr DWORD kNoEvent = 0xFFFFFFFF;  // the child sends none (CTRL_C_EVENT is 0)
inline constexpr const char* kSavingVariable = "STOP_TEST_SAVING";
inline constexpr std::string_view kEarlier = "the earlier file\n";

inline std::wstring wide_of(const std::string& text) {
  std::wstring out;
  widen(text, out);
  return out;
}

// The names in a folder that start with `start`, "." and ".." left out.
inline std::vector<std::string> names_in(const std::string& folder, const std::wstring& start) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW((wide_of(folder) + L"\\" + start + L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring_view name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(narrow(name));
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

inline std::string contents_of(const std::string& name) {
  std::string contents, error;
  WindowsDisk().read(name, 1 << 30, contents, error);
  return contents;
}

// 64 MiB: a save long enough to be caught writing its new file.
inline std::string new_file() { return std::string(64 << 20, 'n'); }

// The child's part, in a test of its own that the parent's filter names;
// skipped when the test program runs as itself.
inline void be_the_child() {
  const char* folder = std::getenv(kFolderVariable);
  if (!folder) GTEST_SKIP() << "the child of a test that ends runs";
  const DWORD event = DWORD(std::strtoul(std::getenv(kEventVariable), nullptr, 10));
  const bool saving = std::getenv(kSavingVariable)[0] == '1';
  end_on_stop_keys({});
  // The system calls the handler on a thread of its own; so does this one,
  // once the save's temporary is there.
  std::thread sender([&] {
    while (saving && names_in(folder, L".hullsave-").empty()) Sleep(1);
    if (event != kNoEvent) console_event(event);
  });
  if (saving) {
    std::string error;
    WindowsDisk().write(std::string(folder) + "\\hull.OFF", new_file(), error);
  }
  Sleep(30000);  // the program is ended before this is over
  sender.join();
}

// A folder of its own holding the earlier file; removed with what it holds.
class EarlierFile {
 public:
  EarlierFile() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    folder_ = narrow(temp) + "stop-test-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryW(wide_of(folder_).c_str(), nullptr);
    std::string error;
    EXPECT_TRUE(WindowsDisk().write(target(), kEarlier, error)) << error;
  }
  ~EarlierFile() {
    for (const std::string& name : names_in(folder_, L"")) DeleteFileW(wide_of(folder_ + "\\" + name).c_str());
    RemoveDirectoryW(wide_of(folder_).c_str());
  }
  EarlierFile(const EarlierFile&) = delete;
  EarlierFile& operator=(const EarlierFile&) = delete;
  const std::string& folder() const { return folder_; }
  std::string target() const { return folder_ + "\\hull.OFF"; }

 private:
  std::string folder_;
};

// Runs the child test `filter` of this program on `folder`, its output going
// nowhere, with `meanwhile` given its process; its exit status, or
// STILL_ACTIVE when it is still going a minute later (and then ended).
inline DWORD run_child(const std::string& filter, const std::string& folder, DWORD event, bool saving,
                       const std::function<void(DWORD)>& meanwhile = {}) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  SetEnvironmentVariableW(wide_of(kFolderVariable).c_str(), wide_of(folder).c_str());
  SetEnvironmentVariableW(wide_of(kEventVariable).c_str(), std::to_wstring(event).c_str());
  SetEnvironmentVariableW(wide_of(kSavingVariable).c_str(), saving ? L"1" : L"0");
  std::wstring command = L"\"" + std::wstring(self) + L"\" --gtest_filter=" + wide_of(filter);
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE nowhere = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                               OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = start.hStdOutput = start.hStdError = nowhere;
  PROCESS_INFORMATION child{};
  const bool started =
      CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &child);
  CloseHandle(nowhere);
  SetEnvironmentVariableW(wide_of(kFolderVariable).c_str(), nullptr);
  if (!started) return 0;
  if (meanwhile) meanwhile(child.dwProcessId);
  DWORD status = STILL_ACTIVE;
  if (WaitForSingleObject(child.hProcess, 60000) == WAIT_OBJECT_0) {
    GetExitCodeProcess(child.hProcess, &status);
  } else {
    TerminateProcess(child.hProcess, 1);
  }
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
  return status;
}

}  // namespace rt::stop_test
