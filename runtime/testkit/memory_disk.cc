#include "runtime/testkit/memory_disk.h"

#include <algorithm>
#include <utility>

namespace rt {

std::string MemoryDisk::resolve(const std::string& name) const { return paths.join(cwd, name); }

std::map<std::string, std::string>::iterator MemoryDisk::find(const std::string& name) {
  auto it = files.find(name);
  if (it != files.end()) return it;
  std::string wanted = resolve(name);
  for (it = files.begin(); it != files.end(); ++it)
    if (paths.same(resolve(it->first), wanted)) return it;
  return files.end();
}

ReadEnd MemoryDisk::read(const std::string& name, std::size_t limit, std::string& contents, std::string& error) {
  contents.clear();
  auto it = find(name);
  if (it == files.end()) {
    error = "ファイルがありません";
    return ReadEnd::not_opened;
  }
  if (auto bad = unreadable.find(name); bad != unreadable.end()) {
    error = bad->second;
    return ReadEnd::failed;
  }
  if (it->second.size() > limit) return ReadEnd::too_large;
  contents = it->second;
  return ReadEnd::whole;
}

bool MemoryDisk::modified(const std::string& name, std::int64_t& seconds) {
  auto it = times.find(name);
  if (it == times.end() || find(name) == files.end()) return false;
  seconds = it->second;
  return true;
}

bool MemoryDisk::write(const std::string& name, std::string_view contents, std::string& error) {
  if (on_write) on_write(name);
  if (unwritable.count(name)) {
    error = "アクセスが許可されていません";
    return false;
  }
  auto it = find(name);
  if (it != files.end()) {
    it->second = std::string(contents);
  } else {
    files[name] = std::string(contents);
  }
  return true;
}

bool MemoryDisk::write_together(const std::vector<FileToWrite>& files, std::size_t& failed, std::string& error) {
  for (failed = 0; failed < files.size(); ++failed)
    if (unwritable.count(files[failed].name)) {
      error = "アクセスが許可されていません";
      return false;
    }
  return Disk::write_together(files, failed, error);
}

PathKind MemoryDisk::kind(const std::string& path) {
  std::string p = resolve(path);
  if (paths.root(p)) return PathKind::folder;
  std::string inside = p + paths.separator();
  for (const auto& [name, contents] : files) {
    std::string r = resolve(name);
    if (paths.same(r, p)) return PathKind::file;
    if (paths.starts_with(r, inside)) return PathKind::folder;
  }
  for (const std::string& folder : folders) {
    std::string r = resolve(folder);
    if (paths.same(r, p) || paths.starts_with(r, inside)) return PathKind::folder;
  }
  return PathKind::none;
}

bool MemoryDisk::list(const std::string& folder, std::vector<FolderEntry>& entries, std::string& error) {
  entries.clear();
  std::string p = resolve(folder);
  if (kind(p) != PathKind::folder) {
    error = "ファイルがありません";
    return false;
  }
  if (locked.count(p)) {
    error = "アクセスが許可されていません";
    return false;
  }
  std::string inside = paths.root(p) ? p : p + paths.separator();
  std::set<std::string> seen;
  auto add = [&](const std::string& path, bool is_file) {
    std::string r = resolve(path);
    if (!paths.starts_with(r, inside) || r.size() == inside.size()) return;
    std::string rest = r.substr(inside.size());
    size_t slash = rest.find_first_of(paths.separators());
    std::string child = rest.substr(0, slash);
    if (!seen.insert(child).second) return;
    entries.push_back({child, slash != std::string::npos || !is_file});
  };
  for (const auto& [name, contents] : files) add(name, true);
  for (const std::string& f : folders) add(f, false);
  return true;
}

}  // namespace rt
