#pragma once
// What a file dialog gives when the operator chose no file.

#include <string>

namespace rt {

// The text of code 27.
inline const std::string kCancel = "\x1b";

}  // namespace rt
