#pragma once
// The test kit's disk: named texts in memory, with the failures a real disk
// has (a write or a read that fails, a folder that cannot be listed) where
// a test asks for them.

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ports.h"
#include "runtime/rules/paths.h"

namespace rt {

class MemoryDisk : public Disk {
 public:
  ReadEnd read(const std::string& name, std::size_t limit, std::string& contents, std::string& error) override;
  bool write(const std::string& name, std::string_view contents, std::string& error) override;
  // None is written when one of them cannot be.
  bool write_together(const std::vector<FileToWrite>& files, std::size_t& failed, std::string& error) override;
  bool modified(const std::string& name, std::int64_t& seconds) override;
  std::string current_folder() override { return cwd; }
  PathKind kind(const std::string& path) override;
  bool list(const std::string& folder, std::vector<FolderEntry>& entries, std::string& error) override;

  // Names as written; a relative name is taken from `cwd` when listing and
  // when two names could be the same file.
  std::map<std::string, std::string> files;
  std::set<std::string> unwritable;  // names whose write fails
  std::map<std::string, std::int64_t> times;  // files' last changes, for those that have one
  // Names whose read fails partway, as on a failing disk, with the reason.
  std::map<std::string, std::string> unreadable;
  std::set<std::string> folders;     // folders besides those that hold files
  std::set<std::string> locked;      // folders that cannot be listed
  std::string cwd = "/work";
  // Told the name of each file about to be written, for a test that follows
  // when the writes come.
  std::function<void(const std::string& name)> on_write;
  const PathRules& paths = posix_paths();

 private:
  std::string resolve(const std::string& name) const;
  std::map<std::string, std::string>::iterator find(const std::string& name);
};

}  // namespace rt
