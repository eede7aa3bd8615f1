#pragma once
// The mesh slicer's run state, handed on from stage to stage.

#include <optional>
#include <string>
#include <vector>

#include "hullslice/mesh.h"
#include "hullslice/slice.h"
#include "runtime/command_line.h"

namespace hullslice {

struct Section {
  float CSD = 0;              // station value
  float X = 0;                // where it is cut, m from the aft end
  std::string CSN;            // "M" for the one nearest the middle, else "Q"
  std::vector<Point> points;  // the half written, in girth order
  Outline outline;            // what the cut showed besides
};

struct State {
  rt::CommandLine LINE;  // as given
  // The frame, from the options.
  int LENGTH_AXIS = 0, UP_AXIS = 2, ACROSS_AXIS = 1;  // 0 x, 1 y, 2 z of the mesh
  int BOW = 1;                                        // +1: the bow lies towards the length axis's growth
  double UNIT = 0.001;                                // metres in one of the mesh's units
  std::string UNIT_NAME = "mm";
  std::optional<float> CENTRE_PLANE;                  // in the mesh's units
  std::optional<float> ARG_LPP;                       // m
  int SECTIONS = 21;
  std::vector<float> AT;                              // stations asked for, or empty
  bool PORT = false;

  std::string MFN;  // the mesh file
  Mesh MESH;        // as read; its corners then in the project's frame
  float MIN[3] = {0, 0, 0}, MAX[3] = {0, 0, 0};  // of each mesh axis, m
  float CENTRE = 0;                               // the centre plane, m
  // Principal dimensions as written.
  float LALL = 0, LPP = 0, BRTH = 0, DPTH = 0, DRAFT = 0;
  int DEGENERATE = 0, REPEATED = 0;
  std::vector<Section> SECTIONS_CUT;  // aft to fore
  std::vector<std::string> WARNINGS;
  std::string OFN;  // the offsets file written
};

}  // namespace hullslice
