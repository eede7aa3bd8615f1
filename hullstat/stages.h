#pragma once
// The hydrostatics program's stages, in the order the driver runs them.

#include "hullstat/state.h"
#include "runtime/runtime.h"

namespace hullstat {

// The file named on the command line, or else the one chosen in the open
// dialog; a cancel ends the run.
void CHOOSE_OFFSETS(State& s, rt::Runtime& rt);
// Reads the file and takes its sections in order along the length, their
// heights from the baseline of --base (the lowest point without it), where
// a base that is no number or lies outside the hull is a fault.
void READ_OFFSETS(State& s, rt::Runtime& rt);
// The sea water's density from --density, or else 1.025 t/m3, where one
// that is no number, at or below zero or above 2 t/m3 (a density in kg/m3)
// is a fault; then the draught from --draught, where one that cannot be
// taken is a fault, or else from a prompt that says why and asks again until
// one is taken.
void ASK_DRAUGHT(State& s, rt::Runtime& rt);
// The particulars at the ten draughts DRAFT/10 to DRAFT.
void COMPUTE_HYDROSTATICS(State& s, rt::Runtime& rt);
// The particulars at DRAFT on the console.
void SHOW_PARTICULARS(State& s, rt::Runtime& rt);
void DRAW_CURVES(State& s, rt::Runtime& rt);
// The heel step, KG, the trim, LCG and the flooding angle or opening from
// the command line, and sections that their decks close; any of them
// wrong, a fault before anything is written.
void CHECK_STABILITY_INPUT(State& s, rt::Runtime& rt);
// KN at each of the table's displacements and each heel.
void COMPUTE_CROSS_CURVES(State& s, rt::Runtime& rt);
// With KG, the flooding angle (the smaller of the one given and the one at
// which the opening goes under), the righting levers at DRAFT and the
// criteria; the same three stages do nothing without it.
void COMPUTE_GZ(State& s, rt::Runtime& rt);
void SHOW_STABILITY(State& s, rt::Runtime& rt);
void DRAW_GZ(State& s, rt::Runtime& rt);
// The immersed area of every section at the draught asked for and the
// table's trim, or with LCG at the loading condition's upright equilibrium,
// and each section's area and moment up its height.
void COMPUTE_AREA_CURVES(State& s, rt::Runtime& rt);
void DRAW_AREA_CURVES(State& s, rt::Runtime& rt);
// Writes every file beside the offsets file, together: the table and the
// curves of form, the cross curves' table, with KG the righting levers'
// table and curve and the stability report's page, and the sectional area
// and Bonjean curves' tables and pictures. A failure leaves each earlier
// file as it was.
void SAVE_FILES(State& s, rt::Runtime& rt);

}  // namespace hullstat
