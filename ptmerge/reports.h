#pragma once
// The reports of how far view B's targets lie from view A's once moved.

#include <span>
#include <string>
#include <string_view>

#include "runtime/runtime.h"

namespace ptmerge {

// One line of a report: the label padded to the width of the converter's
// progress labels, " : ", then the value.
std::string labelled(std::string_view label, float value);

// The gaps at the targets and their root mean square, under a heading, one
// line each.
void show_target_gaps(rt::Runtime& rt, std::string_view heading, std::span<const float> gaps, float rms);

// Root mean square of the gaps, from their stored values.
float root_mean_square(std::span<const float> gaps);

// Under the fit's report: names --fit where the measured turns leave real
// gaps (a run with --fit has none, so a measured RMS of 0) and the fit
// would close most of them, so that the operator learns of it before the
// merged list is saved.
void suggest_fit(rt::Runtime& rt, float measured_rms, float fit_rms);

}  // namespace ptmerge
