#pragma once
// Scripted runs of the built programs, one folder a case, for the tests that
// hold what they write: the golden outputs (golden_outputs_test.cc) and the
// Windows build against the Linux one (windows_runs_test.cc).

#include <bit>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/testkit/reference_plans.h"
#include "runtime/testkit/test_binary.h"
#include "runtime/testkit/testing.h"

namespace runs {

// One run of one program, and how it must end.
struct Step {
  std::string program;
  std::vector<std::string> args;
  std::string answers;
  int status;
};

// A file made for the case, where no file holds it.
using Made = std::string (*)();

struct Case {
  std::string name;
  std::map<std::string, std::string> inputs;  // a file of the folder, by its source
  std::vector<Step> steps;                    // in one folder, one after the other
  std::map<std::string, Made> made = {};      // a file of the folder, by what makes it
  std::string golden = {};                    // its folder under testdata/golden, if it has one
};

inline const std::string kWigley = EXAMPLES "/wigley.csv";
inline const std::string kViewA = EXAMPLES "/views/view_a.csv";
inline const std::string kViewB = EXAMPLES "/views/view_b.csv";
inline const std::string kTilted = EXAMPLES "/views/view_b_tilted.csv";
inline const std::string kWigleyMesh = EXAMPLES "/wigley.obj";

inline std::string series60() { return hullplot::reference_clouds().at(0).points; }
inline std::string dtmb5415() { return hullplot::reference_clouds().at(1).points; }

// DTMB 5415's published grid as a CAD program's mesh: a binary STL in
// metres, x along the length, y across, z up, the neighbouring points of
// neighbouring stations joined by two triangles on each side; open at its
// deck and its ends, as a scan of the hull's surface would be.
inline std::string dtmb5415_mesh() {
  const std::string grid = REFERENCE_DIR "/dtmb5415/main_offsets_";
  const auto x = rt::number_rows(grid + "x.dat"), y = rt::number_rows(grid + "y.dat"), z = rt::number_rows(grid + "z.dat");
  std::vector<float> t;
  for (float side : {1.0f, -1.0f})
    for (std::size_t i = 0; i + 1 < x.size(); ++i)
      for (std::size_t j = 0; j + 1 < x[i].size(); ++j) {
        const auto at = [&](std::size_t a, std::size_t b) {
          t.insert(t.end(), {float(x[a][b]), side * float(y[a][b]) + 0.0f, float(z[a][b])});
        };
        at(i, j), at(i + 1, j), at(i + 1, j + 1);
        at(i, j), at(i + 1, j + 1), at(i, j + 1);
      }
  std::string stl(80, ' ');
  const auto put = [&](std::uint32_t v) {
    for (int k = 0; k < 4; ++k) stl += char(v >> (8 * k) & 0xff);
  };
  put(std::uint32_t(t.size() / 9));
  for (std::size_t i = 0; i < t.size(); i += 9) {
    for (int k = 0; k < 3; ++k) put(0);
    for (std::size_t k = 0; k < 9; ++k) put(std::bit_cast<std::uint32_t>(t[i + k]));
    stl += std::string(2, '\0');
  }
  return stl;
}

// The lines drawings' date: given, as a run's offsets file is made the day
// the test runs and would date them by that day.
inline const std::string kDrawn = "2026-12-26";

// The bundled samples and the published hulls through the programs:
// every file these write, and every log, is held to its bytes.
inline const std::vector<Case> kGoldenCases = {
    {"the sample hull to its body plan and hydrostatics, bow to the right",
     {{"wigley.csv", kWigley}},
     {{"hullsect", {}, "wigley.csv\n2\ny\nwigley.OFF\n", 0},
      {"hullplot", {"--date", kDrawn, "wigley.OFF"}, "", 0},
      {"hullstat", {"--draught", "0.2", "wigley.OFF"}, "", 0}},
     {},
     "sample"},
    {"two views by the measured turns, then the merged list converted, drawn and its hydrostatics",
     {{"view_a.csv", kViewA}, {"view_b.csv", kViewB}},
     {{"ptmerge", {}, "view_a.csv\nview_b.csv\nmerged.csv\n", 0},
      {"hullsect", {}, "merged.csv\n2\ny\nmerged.OFF\n", 0},
      {"hullplot", {"--date", kDrawn, "merged.OFF"}, "", 0},
      {"hullstat", {"--draught", "0.2", "merged.OFF"}, "", 0}},
     {},
     "views"},
    {"the tilted view by the fit",
     {{"view_a.csv", kViewA}, {"view_b_tilted.csv", kTilted}},
     {{"ptmerge", {"--fit"}, "view_a.csv\nview_b_tilted.csv\nmerged_fit.csv\n", 0}},
     {},
     "views-fit"},
    {"Series 60's points to its body plan and hydrostatics, bow to the left",
     {},
     {{"hullsect", {}, "series60.csv\n1\ny\nseries60.OFF\n", 0},
      {"hullplot", {"--date", kDrawn, "series60.OFF"}, "", 0},
      {"hullstat", {"--draught", "0.3", "series60.OFF"}, "", 0}},
     {{"series60.csv", series60}},
     "series60"},
    {"the sample hull's mesh cut into sections, its body plan and hydrostatics",
     {{"wigley.obj", kWigleyMesh}},
     {{"hullslice", {"wigley.obj"}, "", 0},
      {"hullplot", {"--date", kDrawn, "wigley.OFF"}, "", 0},
      {"hullstat", {"--draught", "0.2", "wigley.OFF"}, "", 0}},
     {},
     "sample-mesh"},
    {"DTMB 5415's grid as a mesh cut at 41 stations, to its hydrostatics at the published draught",
     {},
     {{"hullslice", {"--units", "m", "--sections", "41", "dtmb5415.stl"}, "", 0},
      {"hullstat", {"--draught", "0.248", "dtmb5415.OFF"}, "", 0}},
     {{"dtmb5415.stl", dtmb5415_mesh}},
     "dtmb5415-mesh"},
    {"the sample hull faired",
     {{"wigley.csv", kWigley}},
     {{"hullsect", {}, "wigley.csv\n2\ny\nwigley.OFF\n", 0}, {"hullfair", {"wigley.OFF"}, "", 0}},
     {},
     "sample-faired"},
    {"DTMB 5415's points faired, its keel rising to the transom kept",
     {},
     {{"hullsect", {}, "dtmb5415.csv\n2\ny\ndtmb5415.OFF\n", 0}, {"hullfair", {"dtmb5415.OFF"}, "", 0}},
     {{"dtmb5415.csv", dtmb5415}},
     "dtmb5415-faired"},
    {"DTMB 5415's points to its body plan, hydrostatics and righting levers",
     {},
     {{"hullsect", {}, "dtmb5415.csv\n2\ny\ndtmb5415.OFF\n", 0},
      {"hullplot", {"--date", kDrawn, "dtmb5415.OFF"}, "", 0},
      {"hullstat", {"--draught", "0.4", "--kg", "0.3", "dtmb5415.OFF"}, "", 0}},
     {{"dtmb5415.csv", dtmb5415}},
     "dtmb5415"},
};

// The Linux build of the program of that name.
inline std::string linux_program(const std::string& name) {
  const std::map<std::string, std::string> built = {
      {"hullsect", HULLSECT_BIN}, {"ptmerge", PTMERGE_BIN}, {"hullplot", HULLPLOT_BIN}, {"hullstat", HULLSTAT_BIN},
      {"hullslice", HULLSLICE_BIN}, {"hullfair", HULLFAIR_BIN}};
  return built.at(name);
}

// The case's input files laid out in `here`.
inline void lay_out(const Case& c, const rt::Scratch& here) {
  namespace fs = std::filesystem;
  for (const auto& [name, source] : c.inputs) {
    fs::create_directories((here.folder() / name).parent_path());
    fs::copy_file(source, here.folder() / name);
  }
  for (const auto& [name, make] : c.made) here.write(name, make());
}

// What the case's runs left in `here`, less its inputs, with each run's
// standard output and error as logs/NN-program.out and .err.
inline std::map<std::string, std::string> outputs(const Case& c, const rt::Scratch& here,
                                                  const std::vector<rt::Finished>& finished) {
  std::map<std::string, std::string> files = here.files();
  for (const auto& input : c.inputs) files.erase(input.first);
  for (const auto& input : c.made) files.erase(input.first);
  for (size_t i = 0; i < finished.size(); ++i) {
    const std::string log = "logs/" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1) + "-" + c.steps[i].program;
    files[log + ".out"] = finished[i].out;
    if (!finished[i].err.empty()) files[log + ".err"] = finished[i].err;
  }
  return files;
}

// Every file under testdata/golden/<folder>, by its path relative to it.
inline std::map<std::string, std::string> golden_files(const std::string& folder) {
  const std::filesystem::path top = std::filesystem::path(GOLDEN_DIR) / folder;
  return std::filesystem::exists(top) ? rt::files_under(top) : std::map<std::string, std::string>{};
}

}  // namespace runs
