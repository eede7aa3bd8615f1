#include "runtime/windows/disk.h"

#include <windows.h>

#include <algorithm>
#include <array>

#include "runtime/bounded_read.h"
#include "runtime/save_names.h"
#include "runtime/windows/io.h"

namespace rt {

namespace {

constexpr std::string_view kDevice = "通常のファイルではなく、装置です";
constexpr std::string_view kPipe = "通常のファイルではなく、パイプです";

bool is_separator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool equal_letters(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return (x | 0x20) == (y | 0x20); });
}

bool starts_with_letters(std::wstring_view s, std::wstring_view start) {
  return s.size() >= start.size() && std::equal(start.begin(), start.end(), s.begin(), [](wchar_t x, wchar_t y) {
           return (x < 0x80 ? (x | 0x20) : x) == (y < 0x80 ? (y | 0x20) : y);
         });
}

// An antivirus scanner or an indexer may hold a file for a moment, most of
// all one just written: such a failure is tried again for a second before
// it counts. A file held so is refused its move or its removal as a file
// without permission is (`denied_passes`).
template <typename Call>
DWORD patiently(bool denied_passes, Call call) {
  for (int attempt = 0;; ++attempt) {
    const DWORD err = call();
    const bool passing = err == ERROR_SHARING_VIOLATION || err == ERROR_LOCK_VIOLATION ||
                         (denied_passes && err == ERROR_ACCESS_DENIED);
    if (!passing || attempt == 20) return err;
    Sleep(50);
  }
}

// The name as the system takes it: UTF-16, made absolute and tidied by the
// system's own rules, with the "\\?\" that lets it pass 260 characters.
// False, with the reason, for a name that can be no file.
bool system_path(const std::string& name, std::wstring& path, std::string& error) {
  std::wstring wide;
  if (!widen(name, wide)) {
    error = "ファイル名にUTF-8として読めないバイトが含まれています";
    return false;
  }
  if (wide.empty()) {
    error = reason(ERROR_FILE_NOT_FOUND);
    return false;
  }
  if (device_name(name)) {
    error = kDevice;
    return false;
  }
  if (starts_with_letters(wide, L"\\\\?\\")) {
    path = wide;
    return true;
  }
  const DWORD n = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  std::wstring full(n, L'\0');
  const DWORD got = n ? GetFullPathNameW(wide.c_str(), n, full.data(), nullptr) : 0;
  if (got == 0 || got >= n) {
    error = reason(GetLastError());
    return false;
  }
  full.resize(got);
  if (starts_with_letters(full, L"\\\\.\\")) {
    error = starts_with_letters(full, L"\\\\.\\pipe\\") ? kPipe : kDevice;
    return false;
  }
  if (full.size() >= 2 && is_separator(full[0]) && is_separator(full[1])) {
    path = L"\\\\?\\UNC\\" + full.substr(2);
  } else {
    path = L"\\\\?\\" + full;
  }
  return true;
}

std::string not_regular(DWORD type) { return std::string(type == FILE_TYPE_PIPE ? kPipe : kDevice); }

// Where a link (a symbolic link or a junction) leads, through every link,
// as the system follows them.
DWORD follow_links(std::wstring& path) {
  Handle h(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!h.valid()) return GetLastError();
  const DWORD n = GetFinalPathNameByHandleW(h.h, nullptr, 0, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  std::wstring final(n, L'\0');
  const DWORD got = n ? GetFinalPathNameByHandleW(h.h, final.data(), n, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS) : 0;
  if (got == 0 || got >= n) return GetLastError();
  final.resize(got);
  path = final;
  return 0;
}

// After a refused replacement: whether another program has the file open
// without letting it be replaced, which the refusal does not tell apart
// from a missing permission.
bool in_use(const std::wstring& path) {
  Handle h(CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  return !h.valid() && GetLastError() == ERROR_SHARING_VIOLATION;
}

// The folder of a target, and its own name.
std::wstring folder_of(const std::wstring& target) {
  const size_t cut = target.find_last_of(L"\\/");
  return target.substr(0, cut == std::wstring::npos ? 0 : cut);
}
std::string own_name(const std::wstring& target) {
  const size_t cut = target.find_last_of(L"\\/");
  return narrow(cut == std::wstring::npos ? target : target.substr(cut + 1));
}

// A temporary beside the target that no other name of this process has.
std::wstring temporary_beside(const std::wstring& target) {
  static unsigned made = 0;
  std::wstring name;
  widen(temporary_name(own_name(target), GetCurrentProcessId(), made++), name);
  return folder_of(target) + L"\\" + name;
}

// The temporaries of the target that a run left when it was ended (a
// TerminateProcess, a power cut): their process is gone. Another run's,
// still going, are left alone.
void remove_stale_temporaries(const std::wstring& target) {
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileExW((folder_of(target) + L"\\.hullsave-*").c_str(), FindExInfoBasic, &found,
                                   FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return;
  const std::string own = own_name(target);
  do {
    const std::optional<std::uint64_t> maker = temporary_maker(narrow(found.cFileName), own);
    if (!maker || *maker == GetCurrentProcessId() || (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
    Handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(*maker)));
    if (process.valid() || GetLastError() != ERROR_INVALID_PARAMETER) continue;
    DeleteFileW((folder_of(target) + L"\\" + found.cFileName).c_str());
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

// Writes the new file beside the target under a short passing name of its
// own and flushes it to the disk. It keeps the earlier file's hidden,
// system and archive attributes. 0, or the error code of the first
// failure, with nothing left behind.
DWORD write_temporary(const std::wstring& target, DWORD old_attributes, std::string_view contents,
                      std::wstring& temp) {
  Handle out;
  DWORD err = 0;
  for (int attempt = 0; !out.valid() && attempt < 100; ++attempt) {
    temp = temporary_beside(target);
    err = patiently(false, [&] {
      out.h = CreateFileW(temp.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
      return out.valid() ? 0 : GetLastError();
    });
    if (err != ERROR_FILE_EXISTS && err != ERROR_ALREADY_EXISTS) break;
  }
  if (!out.valid()) {
    temp.clear();
    return err;
  }
  // A piece at a time, so that a closing console stops it between two.
  constexpr size_t kPiece = 1 << 20;
  for (size_t at = 0; !err && at < contents.size(); at += kPiece)
    err = closing() ? ERROR_OPERATION_ABORTED : write_all(out.h, contents.substr(at, kPiece));
  if (!err && closing()) err = ERROR_OPERATION_ABORTED;
  if (!err && !FlushFileBuffers(out.h)) err = GetLastError();
  out.reset();
  constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
  if (!err && old_attributes != INVALID_FILE_ATTRIBUTES && (old_attributes & kKept) &&
      !SetFileAttributesW(temp.c_str(), old_attributes & kKept)) {
    err = GetLastError();
  }
  if (err) {
    patiently(true, [&] { return DeleteFileW(temp.c_str()) ? 0 : GetLastError(); });
    temp.clear();
  }
  return err;
}

// What a name stands for: the path its links end at, and that file's
// attributes (INVALID_FILE_ATTRIBUTES for a new file). 0, or the error code
// why it cannot be replaced; `error` set when the reason is no code.
DWORD plan(const std::string& name, std::wstring& path, DWORD& attributes, std::string& error) {
  if (!system_path(name, path, error)) return ERROR_INVALID_NAME;
  attributes = GetFileAttributesW(path.c_str());
  DWORD err = attributes == INVALID_FILE_ATTRIBUTES ? GetLastError() : 0;
  if (err == ERROR_FILE_NOT_FOUND) err = 0;  // a new file
  if (!err && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    // A link writes the file it leads to; the link stays as it was.
    err = follow_links(path);
    if (!err) attributes = GetFileAttributesW(path.c_str());
  }
  if (!err && attributes != INVALID_FILE_ATTRIBUTES) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
      error = "フォルダです";
      return ERROR_DIRECTORY;
    }
    // A read-only file stays as it is, as a file without write permission
    // does on POSIX; the move over it would be refused anyway.
    if (attributes & FILE_ATTRIBUTE_READONLY) err = ERROR_ACCESS_DENIED;
  }
  return err;
}

// Why a file could not be written, for a message.
std::string why_not_written(DWORD err, const std::wstring& path) {
  if (err == ERROR_PATH_NOT_FOUND || err == ERROR_FILE_NOT_FOUND) return "フォルダがありません";
  if (err == ERROR_ACCESS_DENIED && in_use(path)) return reason(ERROR_SHARING_VIOLATION);
  return reason(err);
}

}  // namespace

bool device_name(std::string_view path) {
  static constexpr std::array<std::string_view, 6> kPlain = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
  static constexpr std::array<std::string_view, 2> kNumbered = {"COM", "LPT"};
  // Digits 1 to 9, and the superscripts ¹ ² ³ that Windows takes for them.
  static constexpr std::array<std::string_view, 12> kDigits = {"1", "2", "3", "4", "5", "6", "7", "8", "9",
                                                                "\xc2\xb9", "\xc2\xb2", "\xc2\xb3"};
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view name = path.substr(start, end - start);
    // What stands before the first dot counts, without the blanks after it.
    name = name.substr(0, name.find('.'));
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    if (std::any_of(kPlain.begin(), kPlain.end(), [&](std::string_view d) { return equal_letters(name, d); })) {
      return true;
    }
    for (std::string_view stem : kNumbered) {
      if (name.size() > 3 && equal_letters(name.substr(0, 3), stem) &&
          std::find(kDigits.begin(), kDigits.end(), name.substr(3)) != kDigits.end()) {
        return true;
      }
    }
    start = end + 1;
  }
  return false;
}

ReadEnd WindowsDisk::read(const std::string& name, std::size_t limit, std::string& contents, std::string& error) {
  contents.clear();
  std::wstring path;
  if (!system_path(name, path, error)) return ReadEnd::not_opened;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    error = reason(GetLastError());
    return ReadEnd::not_opened;
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    error = "フォルダです";
    return ReadEnd::not_opened;
  }
  // Others may go on reading and writing it, as Explorer and editors do.
  Handle in;
  DWORD err = patiently(false, [&] {
    in.h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    return in.valid() ? 0 : GetLastError();
  });
  if (err) {
    error = reason(err);
    return ReadEnd::not_opened;
  }
  const DWORD type = GetFileType(in.h);
  if (type != FILE_TYPE_DISK) {
    error = not_regular(type);
    return ReadEnd::not_opened;
  }
  LARGE_INTEGER size{};
  const size_t hint = GetFileSizeEx(in.h, &size) && size.QuadPart > 0
                          ? static_cast<size_t>(std::min<LONGLONG>(size.QuadPart, static_cast<LONGLONG>(limit)))
                          : 0;
  return read_bounded(hint, limit, contents, [&](char* data, size_t n) -> std::optional<size_t> {
    DWORD got = 0;
    if (!ReadFile(in.h, data, static_cast<DWORD>(std::min<size_t>(n, 1 << 20)), &got, nullptr)) {
      error = reason(GetLastError());
      return std::nullopt;
    }
    return got;
  });
}

bool WindowsDisk::write_together(const std::vector<FileToWrite>& files, std::size_t& failed, std::string& error) {
  std::vector<std::wstring> paths(files.size()), temps(files.size()), kept(files.size());
  std::vector<DWORD> attributes(files.size());
  for (failed = 0; failed < files.size(); ++failed) {
    error.clear();
    if (const DWORD err = plan(files[failed].name, paths[failed], attributes[failed], error)) {
      if (error.empty()) error = why_not_written(err, paths[failed]);
      return false;
    }
  }
  for (const std::wstring& path : paths) remove_stale_temporaries(path);
  // Every new file is written whole before any is moved over its earlier
  // one, so a failure leaves each earlier file as it was; each earlier file
  // is kept under a second name (a hard link) until all are moved, so that
  // a move that fails puts the earlier ones back. The stop keys wait
  // meanwhile.
  Unstoppable hold;
  DWORD err = 0;
  size_t at = 0;
  for (; at < files.size(); ++at)
    if ((err = write_temporary(paths[at], attributes[at], files[at].contents, temps[at])) != 0) break;
  // The last moment to give up for a closing console: the moves are quick.
  if (!err && closing()) {
    err = ERROR_OPERATION_ABORTED;
    at = 0;
  }
  for (size_t i = 0; !err && i < files.size(); ++i) {
    if (attributes[i] != INVALID_FILE_ATTRIBUTES) {
      kept[i] = temporary_beside(paths[i]);
      if (!CreateHardLinkW(kept[i].c_str(), paths[i].c_str(), nullptr)) kept[i].clear();
    }
    err = patiently(true, [&] {
      return MoveFileExW(temps[i].c_str(), paths[i].c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                 ? 0
                 : GetLastError();
    });
    if (err) {
      at = i;
      for (size_t j = i; j-- > 0;) {
        if (!kept[j].empty() && MoveFileExW(kept[j].c_str(), paths[j].c_str(), MOVEFILE_REPLACE_EXISTING)) {
          kept[j].clear();
        } else if (attributes[j] == INVALID_FILE_ATTRIBUTES) {
          DeleteFileW(paths[j].c_str());
        }
      }
    } else {
      temps[i].clear();
    }
  }
  for (const std::vector<std::wstring>* names : {&temps, &kept})
    for (const std::wstring& name : *names)
      if (!name.empty()) patiently(true, [&] { return DeleteFileW(name.c_str()) ? 0 : GetLastError(); });
  if (!err) return true;
  failed = at;
  error = why_not_written(err, paths[at]);
  return false;
}

bool WindowsDisk::write(const std::string& name, std::string_view contents, std::string& error) {
  std::size_t failed = 0;
  return write_together({{name, contents}}, failed, error);
}

std::string WindowsDisk::current_folder() {
  const DWORD n = GetCurrentDirectoryW(0, nullptr);
  std::wstring here(n, L'\0');
  const DWORD got = n ? GetCurrentDirectoryW(n, here.data()) : 0;
  if (got == 0 || got >= n) return "C:\\";
  here.resize(got);
  if (starts_with_letters(here, L"\\\\?\\UNC\\")) return "\\\\" + narrow(here.substr(8));
  if (starts_with_letters(here, L"\\\\?\\")) return narrow(here.substr(4));
  return narrow(here);
}

bool WindowsDisk::modified(const std::string& name, std::int64_t& seconds) {
  std::wstring path;
  std::string ignored;
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!system_path(name, path, ignored) || !GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
    return false;
  // Tenths of a microsecond since 1601-01-01 UTC, whole seconds before 1970 rounded down too.
  const std::int64_t ticks =
      std::int64_t((std::uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime);
  constexpr std::int64_t kTicksTo1970 = 116444736000000000, kTicksPerSecond = 10000000;
  const std::int64_t since = ticks - kTicksTo1970;
  seconds = since / kTicksPerSecond - (since % kTicksPerSecond < 0 ? 1 : 0);
  return true;
}

PathKind WindowsDisk::kind(const std::string& name) {
  std::wstring path;
  std::string ignored;
  if (!system_path(name, path, ignored)) return PathKind::none;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::none;
  return attributes & FILE_ATTRIBUTE_DIRECTORY ? PathKind::folder : PathKind::file;
}

bool WindowsDisk::list(const std::string& folder, std::vector<FolderEntry>& entries, std::string& error) {
  entries.clear();
  std::wstring path;
  if (!system_path(folder, path, error)) return false;
  while (!path.empty() && is_separator(path.back())) path.pop_back();
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileExW((path + L"\\*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr,
                                   FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD err = GetLastError();
    if (err == ERROR_FILE_NOT_FOUND) return true;  // not even "." (a drive's root)
    error = reason(err);
    return false;
  }
  do {
    const std::wstring_view name = found.cFileName;
    if (name == L"." || name == L".." || (found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN)) continue;
    entries.push_back({narrow(name), (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
  } while (FindNextFileW(search, &found));
  const DWORD err = GetLastError();
  FindClose(search);
  if (err != ERROR_NO_MORE_FILES) {
    error = reason(err);
    return false;
  }
  return true;
}

}  // namespace rt
