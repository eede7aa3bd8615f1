#include "runtime/windows/io.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <mutex>
#include <thread>

namespace rt {

bool widen_from(std::string_view bytes, UINT code_page, std::wstring& out) {
  out.clear();
  if (bytes.empty()) return true;
  const int size = static_cast<int>(bytes.size());
  const int n = MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
  if (n <= 0) return false;
  out.resize(static_cast<size_t>(n));
  return MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(), size, out.data(), n) == n;
}

bool widen(std::string_view utf8, std::wstring& out) { return widen_from(utf8, CP_UTF8, out); }

std::wstring widen_shown(std::string_view utf8) {
  std::wstring out;
  if (utf8.empty()) return out;
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  out.resize(static_cast<size_t>(n));
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

std::string narrow(std::wstring_view utf16) {
  std::string out;
  if (utf16.empty()) return out;
  const int n =
      WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0, nullptr, nullptr);
  out.resize(static_cast<size_t>(n));
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), out.data(), n, nullptr, nullptr);
  return out;
}

std::string PipedText::read(std::string_view line) {
  // The code page whose lines may be valid UTF-8 as well: in single-byte
  // code pages almost every UTF-8 line is valid text too, but as mojibake
  // nobody writes ("Ã©" for "é"), so UTF-8 stays first there.
  constexpr UINT kTwoWays = 932;
  other_.reset();
  std::wstring utf8, paged;
  const bool is_utf8 = widen(line, utf8);
  const bool is_paged = code_page_ != CP_UTF8 && widen_from(line, code_page_, paged);
  if (is_utf8 && is_paged && utf8 == paged) return std::string(line);  // ASCII reads alike
  if (is_utf8 && is_paged) {
    if (code_page_ != kTwoWays) return std::string(line);
    const bool utf8_first = input_ == Encoding::utf8;
    other_ = utf8_first ? narrow(paged) : std::string(line);
    other_is_ = utf8_first ? Encoding::code_page : Encoding::utf8;
    return utf8_first ? std::string(line) : narrow(paged);
  }
  if (is_utf8) {
    input_ = Encoding::utf8;
    return std::string(line);
  }
  if (!is_paged) return std::string(line);
  input_ = Encoding::code_page;
  return narrow(paged);
}

void PipedText::take_other() {
  if (other_) input_ = other_is_;
}

UINT piped_code_page() {
  const UINT console = GetConsoleCP();
  return console != 0 ? console : GetACP();
}

namespace {

// Codes that mingw-w64's headers leave out.
constexpr DWORD kVirusInfected = 225;
constexpr DWORD kVirusDeleted = 226;
constexpr DWORD kDiskQuotaExceeded = 1295;

}  // namespace

std::string reason(DWORD err) {
  switch (err) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE: return "ファイルがありません";
    case ERROR_ACCESS_DENIED: return "アクセスが許可されていません";
    case ERROR_PRIVILEGE_NOT_HELD: return "その操作は許可されていません";
    case ERROR_DIRECTORY: return "フォルダの名前が正しくありません";
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME: return "ファイル名に使えない文字が含まれています";
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW: return "ファイル名が長すぎます";
    case ERROR_CANT_RESOLVE_FILENAME: return "シンボリックリンクをたどる回数が多すぎます";
    case ERROR_SHARING_VIOLATION: return "ほかのプログラムが使用中です";
    case ERROR_LOCK_VIOLATION: return "ほかのプログラムがファイルの一部をロックしています";
    case ERROR_USER_MAPPED_FILE: return "ほかのプログラムが開いているため置き換えられません";
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE: return "入出力エラーです";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return "ディスクに空きがありません";
    case kDiskQuotaExceeded: return "ディスクの割り当てを超えています";
    case ERROR_FILE_TOO_LARGE: return "ファイルが大きすぎます";
    case ERROR_WRITE_PROTECT: return "書き込みのできない場所です";
    case ERROR_NOT_READY: return "装置の準備ができていません";
    case ERROR_TOO_MANY_OPEN_FILES: return "開いているファイルが多すぎます";
    case ERROR_NOT_SAME_DEVICE: return "別のドライブへは移せません";
    case ERROR_NOT_SUPPORTED: return "このファイルシステムでは使えない操作です";
    case ERROR_INVALID_PARAMETER:
    case ERROR_INVALID_FUNCTION: return "このファイルには使えない操作です";
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return "同じ名前のものがすでにあります";
    case ERROR_DIR_NOT_EMPTY: return "空でないフォルダです";
    case ERROR_OPERATION_ABORTED: return "操作が取り消されました";
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return "メモリが足りません";
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA: return "読み手のいないパイプです";
    case ERROR_INVALID_HANDLE: return "閉じられています";
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME: return "ネットワーク上の場所が見つかりません";
    case ERROR_NETNAME_DELETED:
    case ERROR_UNEXP_NET_ERR: return "ネットワークの先で入出力エラーが起きました";
    case kVirusInfected:
    case kVirusDeleted: return "ウイルス対策ソフトに止められました";
    case ERROR_NO_UNICODE_TRANSLATION: return "UTF-8として読めないバイトが含まれています";
    default: return "エラー番号 " + std::to_string(err) + " のエラーです";
  }
}

void Handle::reset() {
  if (valid()) CloseHandle(h);
  h = INVALID_HANDLE_VALUE;
}

DWORD write_all(HANDLE h, std::string_view bytes) {
  while (!bytes.empty()) {
    // At most 1 MiB a call: some pipes and network files take no more.
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1 << 20));
    DWORD done = 0;
    if (!WriteFile(h, bytes.data(), chunk, &done, nullptr)) return GetLastError();
    if (done == 0) return ERROR_WRITE_FAULT;
    bytes.remove_prefix(done);
  }
  return 0;
}

namespace {

// What the stop keys' handler, which the system calls on a thread of its
// own with no argument, needs to know.
struct Stopping {
  std::mutex placing;  // held while a file is put in place
  std::function<void()> restore;
  bool handling = false;  // the handler is set
  std::atomic<bool> closing = false;
};

Stopping& stopping() {
  static Stopping state;
  return state;
}

// The session's end as a program with windows hears of it: a program that
// uses the desktop's windows (its dialogs, its message box) is told of a
// logoff or a shutdown by a message to its windows, not by a console event.
// A hidden window of its own takes the message, on a thread of its own.
LRESULT CALLBACK on_session_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_QUERYENDSESSION) return TRUE;
  if (message == WM_ENDSESSION && wparam)
    console_event((lparam & ENDSESSION_LOGOFF) ? CTRL_LOGOFF_EVENT : CTRL_SHUTDOWN_EVENT);
  return DefWindowProcW(window, message, wparam, lparam);
}

void hear_the_session_end() {
  // The window is made before the run goes on: a program that ended while
  // another thread was still making one could hang on its way out.
  std::promise<void> made;
  std::future<void> ready = made.get_future();
  std::thread([made = std::move(made)]() mutable {
    WNDCLASSW kind{};
    kind.lpfnWndProc = on_session_message;
    kind.hInstance = GetModuleHandleW(nullptr);
    kind.lpszClassName = kSessionWindow;
    // No desktop (a service, wine without a display): no window, and no such message either.
    const bool window = RegisterClassW(&kind) && CreateWindowExW(0, kSessionWindow, L"", WS_OVERLAPPED, 0, 0, 0, 0,
                                                                  nullptr, nullptr, kind.hInstance, nullptr);
    made.set_value();
    MSG message;
    while (window && GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  }).detach();
  ready.wait();
}

}  // namespace

BOOL WINAPI console_event(DWORD event) {
  Stopping& state = stopping();
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT: break;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      // The system ends the program a few seconds after these, whatever it
      // is doing: a save still writing its new files gives them up rather
      // than be cut off with them half-written.
      state.closing = true;
      break;
    default: return FALSE;
  }
  state.placing.lock();  // kept: nothing more is written
  if (state.restore) state.restore();
  ExitProcess(STATUS_CONTROL_C_EXIT);
}

void end_on_stop_keys(std::function<void()> restore) {
  Stopping& state = stopping();
  state.restore = std::move(restore);
  if (state.handling) return;
  state.handling = SetConsoleCtrlHandler(console_event, TRUE);
  hear_the_session_end();
}

bool closing() { return stopping().closing; }

Unstoppable::Unstoppable() { stopping().placing.lock(); }

Unstoppable::~Unstoppable() {
  stopping().placing.unlock();
  // A save given up for a closing console goes no further: the handler ends
  // the program, and this thread must not tell of a failure meanwhile.
  while (closing()) Sleep(INFINITE);
}

}  // namespace rt
