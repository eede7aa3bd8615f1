#pragma once
// The converter's stages, in the order the driver runs them.

#include <string_view>

#include "hullsect/state.h"
#include "runtime/runtime.h"

namespace hullsect {

// What both dialogs of the converter show after a cancel.
inline constexpr std::string_view kNoFileName = "ファイル名が入力されていません";

// The point list named on the command line, or else the one chosen in the
// open dialog, read in metres; then the bow side asked.
void READ_POINTS(State& s, rt::Runtime& rt);
void SAVE_RAW(State& s, rt::Runtime& rt);
void TRANSFORM_FRAME(State& s, rt::Runtime& rt);
void SORT_BY_X(State& s, rt::Runtime& rt);
void DROP_REPEATS(State& s, rt::Runtime& rt);
void NORMALISE_FRAME(State& s, rt::Runtime& rt);
// Sections of points within X_DEL of their first point: X_RANGE / 81, or
// --group-tolerance when given.
void GROUP_SECTIONS(State& s, rt::Runtime& rt);
// Each section in girth order, points of equal angle from the bottom up; a
// profile run (every point on or next to the centreline) in order of height.
void ORDER_GIRTH(State& s, rt::Runtime& rt);
void WRITE_CHECK_OFFSETS(State& s, rt::Runtime& rt);
// Heights made to rise along each section; counts what it lifts (LIFTED).
void FORCE_RISING_Y(State& s, rt::Runtime& rt);
// Notes on the sections before the save question: those of far fewer points
// than the others (with the grouping rule), the profile runs and the
// sections whose heights the rising rule lifted. Nothing when none is.
void REPORT_SECTIONS(State& s, rt::Runtime& rt);
void SAVE_OFFSETS(State& s, rt::Runtime& rt);

}  // namespace hullsect
