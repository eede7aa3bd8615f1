#pragma once
// The test kit: a whole run on in-memory ports, and helpers for reading what
// a run wrote. The ports are in scripted_ports.h (the terminal and what
// comes with it) and memory_disk.h, the terminal emulator that shows what a
// run drew in virtual_screen.h; this header brings them all.

#include <cstdint>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/runtime.h"
#include "runtime/testkit/memory_disk.h"
#include "runtime/testkit/scripted_ports.h"
#include "runtime/testkit/virtual_screen.h"

namespace rt {

// What a run in memory starts with: the answers it reads, and how its
// terminal is made.
struct RunSetup {
  std::deque<std::string> answers = {};
  bool screen = false;         // output drawn with escape sequences
  Charset* charset = nullptr;  // the terminal's; UTF-8 when none
};

// A whole run in memory: a scripted terminal with its clock, programs and
// line editor, a disk of named texts, and the runtime of `module` on them.
// Every test that needs a runtime builds it here.
struct InMemoryRun {
  explicit InMemoryRun(std::string module, RunSetup setup = {});
  InMemoryRun(const InMemoryRun&) = delete;
  InMemoryRun& operator=(const InMemoryRun&) = delete;

  ScriptedTerminal term;
  MemoryDisk disk;
  // The terminal's own helpers, named here for the tests that script them.
  FakeClock& clock;
  ScriptedProcesses& processes;
  ScriptedEditor& editor;
  Runtime rt;
};

// The lines of a text without their line feeds; a last line without one
// counts too.
std::vector<std::string> lines_of(std::string_view text);

// The column where `needle` first starts in a row, wide characters counting
// two; -1 when it is not there.
int column_of(std::string_view row, std::string_view needle);

// The first item of a file of records that is no finite number, where items
// are parted by commas, blanks and line feeds and a text in double quotes
// (a doubled quote standing for one inside it) is no number and needs none;
// none when every item is one. An empty item is no number either.
std::optional<std::string> item_not_finite(std::string_view text);

// The numbers of a text file in rows, as its lines hold them parted by
// blanks (the published hull grids of testdata/reference); a line with no
// number is left out. A file that cannot be read throws.
inline std::vector<std::vector<double>> number_rows(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("no file " + path);
  std::vector<std::vector<double>> rows;
  for (std::string line; std::getline(in, line);) {
    std::istringstream items(line);
    std::vector<double> row;
    for (double v; items >> v;) row.push_back(v);
    if (!row.empty()) rows.push_back(row);
  }
  return rows;
}

}  // namespace rt
