#include "runtime/testing.h"

namespace rt {

bool ScriptedTerminal::read_line(std::string& line) {
  if (answers.empty()) return false;
  line = answers.front();
  answers.pop_front();
  return true;
}

bool MemoryDisk::read(const std::string& name, std::string& contents, std::string& error) {
  auto it = files.find(name);
  if (it == files.end()) {
    error = "ファイルがありません";
    return false;
  }
  contents = it->second;
  return true;
}

bool MemoryDisk::write(const std::string& name, std::string_view contents, std::string& error) {
  if (unwritable.count(name)) {
    error = "アクセスが許可されていません";
    return false;
  }
  files[name] = std::string(contents);
  return true;
}

}  // namespace rt
