#pragma once
// The report of how far view B's targets lie from view A's once moved.

#include <array>
#include <string_view>

#include "runtime/runtime.h"

namespace ptmerge {

// The gaps at the four targets and their root mean square, under a heading,
// one line each, then a stop.
void show_target_gaps(rt::Runtime& rt, std::string_view heading, const std::array<float, 4>& gaps, float rms);

// Root mean square of the gaps, from their stored values.
float root_mean_square(const std::array<float, 4>& gaps);

}  // namespace ptmerge
