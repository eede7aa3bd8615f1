// Rules of the sources that no compiler checks: the programs' own code takes
// no transcendental function from the platform's maths library, whose last
// bit differs between platforms; it calls the runtime's correctly rounded
// ones (runtime/maths/maths.h) or plain arithmetic. Tests and the maths library
// itself, which checks against the platform's, are outside the rule. And the
// include graph keeps the layers of docs/design.md: each folder includes only
// the folders its table entry names, and shipped code never includes
// test-only code.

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

// Test-only code, by its place or its name: tests/, bench/, fuzz/, every
// testkit/ folder, and elsewhere files named *_test.cc, *_fixture.h or
// test_*. Everything else in the source folders is shipped.
bool is_test_code(const std::string& path) {
  const fs::path p(path);
  const std::string name = p.filename().string();
  const std::string top = p.begin()->string();
  if (top == "tests" || top == "bench" || top == "fuzz") return true;
  for (const fs::path& part : p.parent_path())
    if (part == "testkit") return true;
  return name.ends_with("_test.cc") || name.ends_with("_fixture.h") || name.starts_with("test_");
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
      const std::string relative = p.lexically_relative(SOURCE_DIR).generic_string();
      if (is_test_code(relative) || relative.starts_with("runtime/maths/")) continue;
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

// One folder's edges: what its shipped code may include, and what its test
// code may include besides. A folder of test-only code has no shipped code.
struct Edges {
  std::set<std::string> shipped, tests;
};

const std::vector<std::string> kPrograms = {"hullsect", "ptmerge", "hullplot", "hullstat", "hullslice", "hullfair"};

// The include graph as docs/design.md draws it. A program takes what it
// shares with another program from hull/ or the runtime, never from that
// program's folder; hull/ stands on the runtime alone; the portable runtime
// on its maths alone; each platform folder on the portable runtime (POSIX
// on the rules too), never on the other platform's. Tests take the test
// kits besides: runtime/testkit everywhere, hull/testkit where hull/ may go,
// and in a program's folder tests/testkit, through which alone a program's
// tests reach another program. tests/, bench/ and fuzz/ may include
// anything.
std::map<std::string, Edges> allowed_edges() {
  const std::set<std::string> runtime = {"runtime", "runtime/maths"};
  const std::set<std::string> kits = {"runtime/testkit", "hull/testkit"};
  std::map<std::string, Edges> edges = {
      {"hull", {{"hull", "runtime", "runtime/maths"}, kits}},
      {"hull/testkit", {{}, {"hull/testkit", "hull", "runtime", "runtime/maths", "runtime/testkit"}}},
      {"runtime", {runtime, {"runtime/testkit", "runtime/rules"}}},
      {"runtime/maths", {{"runtime/maths"}, {}}},
      {"runtime/rules", {{"runtime/rules", "runtime", "runtime/maths"}, {"runtime/testkit"}}},
      {"runtime/posix", {{"runtime/posix", "runtime/rules", "runtime", "runtime/maths"}, {"runtime/testkit"}}},
      {"runtime/windows", {{"runtime/windows", "runtime", "runtime/maths"}, {"runtime/testkit"}}},
      {"runtime/testkit",
       {{}, {"runtime/testkit", "runtime", "runtime/maths", "runtime/rules", "runtime/posix", "runtime/windows"}}},
  };
  std::set<std::string> everything;
  for (const auto& [folder, e] : edges) everything.insert(folder);
  for (const std::string& program : kPrograms) {
    edges[program] = {{program, "hull", "runtime", "runtime/maths"}, {"runtime/testkit", "hull/testkit", "tests/testkit"}};
    everything.insert(program);
  }
  for (const char* open : {"tests", "tests/testkit", "bench", "fuzz"}) everything.insert(open);
  for (const char* open : {"tests", "tests/testkit", "bench", "fuzz"}) edges[open] = {{}, everything};
  return edges;
}

// The folder of the table that a file or an included path is in: the
// longest entry its folder starts with.
std::string folder_of(const std::string& path, const std::map<std::string, Edges>& edges) {
  std::string best;
  for (const auto& [folder, e] : edges)
    if ((path.starts_with(folder + "/")) && folder.size() > best.size()) best = folder;
  return best;
}

struct Include {
  std::string file;  // relative to the source folder
  int line;
  std::string text, target;
};

// Every "folder/file" include of every source below the source folder's
// top folders but the build's.
std::vector<Include> include_graph(std::set<std::string>& files) {
  const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<Include> graph;
  for (const fs::directory_entry& top : fs::directory_iterator(SOURCE_DIR)) {
    const std::string name = top.path().filename().string();
    if (!top.is_directory() || name.starts_with(".") || name.starts_with("build")) continue;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(top.path())) {
      const fs::path& p = e.path();
      if (!e.is_regular_file() || (p.extension() != ".cc" && p.extension() != ".h")) continue;
      const std::string file = p.lexically_relative(SOURCE_DIR).generic_string();
      files.insert(file);
      std::ifstream in(p);
      int number = 0;
      std::smatch m;
      for (std::string line; std::getline(in, line);) {
        ++number;
        if (std::regex_search(line, m, include)) graph.push_back({file, number, line, m[1].str()});
      }
    }
  }
  return graph;
}

// The include graph on the table of allowed_edges: each edge from a
// file's folder to the included file's folder is one the table names for
// that file's kind (shipped or test), and no shipped file includes a
// test-only one, in its own folder either.
TEST(SourceRules, EachFolderIncludesOnlyWhatItsLayerMayAndShippedCodeNoTestCode) {
  const std::map<std::string, Edges> edges = allowed_edges();
  std::set<std::string> files;
  const std::vector<Include> graph = include_graph(files);
  EXPECT_GT(files.size(), 100u) << "no sources found below " << SOURCE_DIR;
  for (const std::string& file : files) {
    const std::string folder = folder_of(file, edges);
    if (folder.empty()) {
      ADD_FAILURE() << file << ": a source in a folder that the rule's table does not name (a new program: add it to kPrograms)";
      continue;
    }
    if (!is_test_code(file) && edges.at(folder).shipped.empty())
      ADD_FAILURE() << file << ": shipped-looking code in " << folder << "/, which holds test code only";
  }
  for (const Include& inc : graph) {
    const std::string from = folder_of(inc.file, edges), to = folder_of(inc.target, edges);
    if (from.empty()) continue;  // said above
    const std::string where = inc.file + ":" + std::to_string(inc.line) + ": " + inc.text;
    if (to.empty() || !files.contains(inc.target)) {
      ADD_FAILURE() << where << ": no such source";
      continue;
    }
    const Edges& may = edges.at(from);
    const bool test = is_test_code(inc.file);
    if (!may.shipped.contains(to) && !(test && may.tests.contains(to)))
      ADD_FAILURE() << where << ": " << (test ? "test code" : "shipped code") << " in " << from << "/ may not include from "
                    << to << "/";
    else if (!test && is_test_code(inc.target))
      ADD_FAILURE() << where << ": shipped code includes test-only code";
  }
}

// A header in a shipped place that only tests include is test code under a
// shipped name: one day a program includes it. Its name or its place says
// what it is (is_test_code).
TEST(SourceRules, AHeaderThatOnlyTestsIncludeSaysSoInItsNameOrPlace) {
  std::set<std::string> files;
  const std::vector<Include> graph = include_graph(files);
  std::map<std::string, std::set<std::string>> includers;
  for (const Include& inc : graph) includers[inc.target].insert(inc.file);
  for (const std::string& file : files) {
    if (!file.ends_with(".h") || is_test_code(file)) continue;
    const std::set<std::string>& by = includers[file];
    bool shipped = false;
    for (const std::string& f : by) shipped = shipped || !is_test_code(f);
    if (!by.empty() && !shipped)
      ADD_FAILURE() << file << ": only test code includes it (" << *by.begin()
                    << "…): name it *_fixture.h or test_*, or move it into a testkit/ folder";
  }
}

}  // namespace
