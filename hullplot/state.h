#pragma once
// The body-plan program's run state, handed on from stage to stage.

#include <string>

#include "hull/irregularities.h"
#include "hull/offsets_file.h"
#include "hullplot/lines.h"
#include "hullplot/options.h"
#include "hullplot/sheet.h"

namespace hullplot {

struct State {
  Arguments ARGS;                 // the command line's file name and options, as given
  std::string OFN;                // the offsets file to draw
  hull::Offsets OFF;              // what it holds
  hull::Irregularities IRREGULAR; // its bad data, named on the console
  std::string SVG;                // the picture
  std::string PFN;                // the picture's name, beside the offsets file
  Sheet SHEET = kDefaultSheet;    // of the lines drawing and the table's sheet
  Lines LINES;                    // the waterlines and buttocks and where the sections cross them
  std::string DATE;               // the lines drawing's date, empty when none is known
  std::string LINES_SVG;          // the lines drawing
  std::string LINES_NAME;         // its name, beside the offsets file
  std::string CSV_NAME;           // the table of offsets, beside the offsets file
  std::string DXF_NAME;           // the lines for CAD, beside it
  std::string SHEET_NAME;         // the table of offsets as a sheet, beside it
};

}  // namespace hullplot
