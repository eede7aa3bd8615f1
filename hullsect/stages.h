#pragma once
// The converter's eleven stages, in the order the driver runs them.

#include <string_view>

#include "hullsect/state.h"
#include "runtime/runtime.h"

namespace hullsect {

// What both dialogs of the converter show after a cancel.
inline constexpr std::string_view kNoFileName = "ファイル名が入力されていません";

void READ_POINTS(State& s, rt::Runtime& rt);
void SAVE_RAW(State& s, rt::Runtime& rt);
void TRANSFORM_FRAME(State& s, rt::Runtime& rt);
void SORT_BY_X(State& s, rt::Runtime& rt);
void DROP_REPEATS(State& s, rt::Runtime& rt);
void NORMALISE_FRAME(State& s, rt::Runtime& rt);
void GROUP_SECTIONS(State& s, rt::Runtime& rt);
void ORDER_GIRTH(State& s, rt::Runtime& rt);
void WRITE_CHECK_OFFSETS(State& s, rt::Runtime& rt);
void FORCE_RISING_Y(State& s, rt::Runtime& rt);
void SAVE_OFFSETS(State& s, rt::Runtime& rt);

}  // namespace hullsect
