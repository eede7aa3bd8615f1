#pragma once
// The paths of a Windows disk: a drive letter ("C:\") or a server's share
// ("\\server\share\") at the root, '\' or '/' between names, names that
// differ only in case naming the same file. Hidden files are known by their
// attribute, not by their name: the disk leaves them out of its lists.

#include "runtime/ports.h"

namespace rt {

class WindowsPaths : public PathRules {
 public:
  bool absolute(std::string_view path) const override;
  bool root(std::string_view folder) const override;
  std::string join(std::string_view folder, std::string_view name) const override;
  std::string_view separators() const override { return "\\/"; }
  char separator() const override { return '\\'; }
  bool hidden(std::string_view) const override { return false; }
  bool same(std::string_view a, std::string_view b) const override;
  bool starts_with(std::string_view name, std::string_view start) const override;
  bool before(std::string_view a, std::string_view b) const override;
};

// The one set of Windows rules, for whatever needs them.
const PathRules& windows_paths();

}  // namespace rt
