#pragma once
// The stability report: one A4 page, portrait, in Japanese, that prints
// from a browser as it stands. The loading condition and the main
// particulars side by side, the GZ curve with the flooding angle under
// them, and the criteria with their values and verdicts at the foot.

#include <optional>
#include <string>
#include <vector>

#include "hull/offsets_file.h"
#include "hullstat/hydrostatics.h"
#include "hullstat/stability.h"

namespace hullstat {

// What the page shows besides the levers.
struct ReportCondition {
  const hull::Offsets* off = nullptr;  // the file as read
  std::string file_name;               // the file that was read
  const Particulars* row = nullptr;    // the table's row at the draught asked for
  float density = 1.025f;              // t/m3
  std::optional<float> lcg;            // m from station 0, at free trim
  float trim = 0;                      // the table's trim, m by the stern
  std::string heights_from;            // what heights are measured from: "船底" or "基線"
  std::vector<std::string> flooding;   // the console's lines on the flooding angle
};

// The page is 210 × 297 mm, a unit of its coordinates a millimetre; the
// curve is gz_plot's, set in a box of kReportPlot's place and width.
struct ReportPlot {
  double x, y, width;
};
inline constexpr ReportPlot kReportPlot = {20, 121, 170};

std::string stability_report(const ReportCondition& c, const Stability& st);

}  // namespace hullstat
