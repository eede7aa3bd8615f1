// Rules of the sources that no compiler checks: the programs' own code takes
// no transcendental function from the platform's maths library, whose last
// bit differs between platforms; it calls the runtime's correctly rounded
// ones (runtime/maths/maths.h) or plain arithmetic. Tests and the maths library
// itself, which checks against the platform's, are outside the rule. And no
// folder includes from a folder above it or beside it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool is_test_code(const fs::path& file) {
  const std::string name = file.filename().string();
  return name.ends_with("_test.cc") || name.starts_with("test_") || name.ends_with("_fixture.h") ||
         file.parent_path().filename() == "testkit";
}

// The programs' folders, the code they share and the runtime: what is
// shipped (bench/ and fuzz/ are not).
std::vector<fs::path> program_sources() {
  std::vector<fs::path> files;
  for (const char* folder : {"hullsect", "ptmerge", "hullplot", "hullstat", "hullslice", "hull", "runtime"}) {
    const fs::path top = fs::path(SOURCE_DIR) / folder;
    if (!fs::exists(top)) continue;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(top)) {
      const fs::path& p = e.path();
      if (!e.is_regular_file() || (p.extension() != ".cc" && p.extension() != ".h")) continue;
      if (is_test_code(p) || p.generic_string().find("runtime/maths/") != std::string::npos) continue;
      files.push_back(p);
    }
  }
  return files;
}

TEST(SourceRules, ProgramCodeTakesNoTranscendentalFunctionFromThePlatform) {
  const std::regex call(
      R"((^|[^:\w.>])(std::)?(sin|cos|tan|asin|acos|atan|atan2|sinh|cosh|tanh|exp|exp2|expm1|log|log2|log10|log1p|)"
      R"(pow|hypot|cbrt|erf|erfc|tgamma|lgamma)[fl]?\s*\()");
  const std::regex own(R"(\brt::(sin|cos|atan|atan2|asin)\s*\()");
  const std::vector<fs::path> files = program_sources();
  ASSERT_GT(files.size(), 50u) << "no sources found below " << SOURCE_DIR;
  for (const fs::path& file : files) {
    std::ifstream in(file);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
      ++number;
      const std::string code = line.substr(0, line.find("//"));
      if (std::regex_search(std::regex_replace(code, own, ""), call))
        ADD_FAILURE() << file.lexically_relative(SOURCE_DIR).string() << ":" << number << ": " << line;
    }
  }
}

// A program takes what it shares with another program from hull/ or the
// runtime, never from that program's folder; hull/ stands on the runtime
// alone, and the runtime on nothing above it. Its tests are held to the
// same rule: what they need of another program comes through tests/.
TEST(SourceRules, NoFolderIncludesFromAProgramBesideItOrAFolderAboveIt) {
  const std::map<std::string, std::set<std::string>> allowed = {
      {"hullsect", {"hullsect", "hull", "runtime", "tests"}}, {"ptmerge", {"ptmerge", "hull", "runtime", "tests"}},
      {"hullplot", {"hullplot", "hull", "runtime", "tests"}}, {"hullstat", {"hullstat", "hull", "runtime", "tests"}},
      {"hullslice", {"hullslice", "hull", "runtime", "tests"}},
      {"hull", {"hull", "runtime"}},                          {"runtime", {"runtime"}},
  };
  const std::regex include(R"(^\s*#\s*include\s*"([^"/]+)/)");
  size_t files = 0;
  for (const auto& [folder, may] : allowed) {
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(fs::path(SOURCE_DIR) / folder)) {
      const fs::path& p = e.path();
      if (!e.is_regular_file() || (p.extension() != ".cc" && p.extension() != ".h")) continue;
      ++files;
      std::ifstream in(p);
      int number = 0;
      std::smatch m;
      for (std::string line; std::getline(in, line);) {
        ++number;
        if (std::regex_search(line, m, include) && !may.contains(m[1].str()))
          ADD_FAILURE() << p.lexically_relative(SOURCE_DIR).string() << ":" << number << ": " << line;
      }
    }
  }
  EXPECT_GT(files, 100u) << "no sources found below " << SOURCE_DIR;
}

}  // namespace
