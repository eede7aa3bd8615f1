#include "runtime/fault.h"

#include "runtime/visible_text.h"

namespace rt {

Fault::Fault(const std::string& what) : std::runtime_error(visible_text(what)) {}

}  // namespace rt
