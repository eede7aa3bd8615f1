#pragma once
// The mesh slicer's stages, in the order the driver runs them.

#include "hullslice/state.h"
#include "runtime/runtime.h"

namespace hullslice {

// The most bytes a mesh file may hold: a binary STL of five million
// triangles, or a text mesh of about a million.
inline constexpr std::size_t kMostBytes = 256u << 20;
// The most points the offsets file may hold: the most its readers take.
inline constexpr std::size_t kMostPoints = 100000;

void TAKE_OPTIONS(State& s, rt::Runtime& rt);
void CHOOSE_MESH(State& s, rt::Runtime& rt);
void READ_MESH(State& s, rt::Runtime& rt);
void PLACE_FRAME(State& s, rt::Runtime& rt);
void CUT_SECTIONS(State& s, rt::Runtime& rt);
void SHOW_SECTIONS(State& s, rt::Runtime& rt);
void SAVE_OFFSETS(State& s, rt::Runtime& rt);

}  // namespace hullslice
