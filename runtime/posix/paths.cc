/*
 * Joins a folder and a name by text alone, without asking the disk.
 */
#include "runtime/posix/paths.h"

#include <filesystem>

namespace rt {

std::string PosixPaths::join(std::string_view folder, std::string_view name) const {
  std::filesystem::path p(name);
  if (!p.is_absolute()) p = std::filesystem::path(folder) / p;
  // An absolute name ignores the folder; /a/b with ../c/ becomes /a/c/, and the loop drops the
  // last slash.
  std::string s = p.lexically_normal().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

const PathRules& posix_paths() {
  static const PosixPaths rules;
  return rules;
}

}  // namespace rt
