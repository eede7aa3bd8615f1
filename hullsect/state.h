#pragma once
// The converter's run state: the program-wide variables and arrays that the
// stages hand on to one another. Names follow the converter's data model.

#include <string>
#include <vector>

#include "hullsect/options.h"

namespace hullsect {

struct State {
  Arguments ARGS;  // the command line's point-list name and option, as given

  // Constants, set by the driver before any array is sized.
  float PI = 0;  // the float nearest to pi
  int DN = 0;    // bound of the point arrays
  int SC = 0;    // bound of the section arrays

  // Point arrays, indices 0 to DN; points at 1 to TD_NUM.
  std::vector<float> X3D, Y3D, Z3D;
  std::vector<float> SHTA;  // girth angle of each point

  // Section arrays, indices 0 to SC; sections at 1 to NUM_SS.
  std::vector<float> X_MID;     // mean X of each section
  std::vector<int> SN;          // index of its first point
  std::vector<int> G_NUM;       // its number of points
  std::vector<std::string> CSN; // mark as written to an offsets file
  std::vector<float> CSD;       // station value as written
  std::vector<int> NUMPT;       // point count as written

  int TD_NUM = 0;     // points held
  float BOW_D = 0;    // bow side in the photographs: 1 left, 2 right
  std::string SFN;    // point-list name, later the offsets file's name

  // Frame transform: rotation angles (radians) and the offset subtracted in
  // the rotated frame (metres).
  float FAI = 0, SITA = 0, PSAI = 0;
  float XG = 0, YG = 0, ZG = 0;

  // Normalisation: sign factors, and the extremes after the sign step.
  float X_SIGN = 0, Y_SIGN = 0, Z_SIGN = 0;
  float X_MIN = 0, Y_MIN = 0, Z_MIN = 0;
  float X_MAX = 0, Y_MAX = 0, Z_MAX = 0;
  float X_RANGE = 0, Y_RANGE = 0, Z_RANGE = 0;  // extents in the normalised frame

  float X_DEL = 0;    // grouping tolerance in X
  int NUM_SS = 0;     // number of sections

  float Y0 = 0, Z0 = 0;  // girth reference point in the (Y, Z) plane
  // Sections whose points all lie on or next to the centreline: stem or
  // stern profiles, put in order of height instead of girth angle.
  std::vector<bool> PROFILE;

  // Principal dimensions as written to an offsets file.
  float LALL = 0, LPP = 0, BRTH = 0, DPTH = 0, DRAFT = 0;
  int NUMCS = 0;      // number of sections written to an offsets file
  std::vector<int> LIFTED;  // points of each section the rising rule lifted
};

}  // namespace hullsect
