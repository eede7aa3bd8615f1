#pragma once
// The fault that ends a run: what went wrong, for the error box.

#include <stdexcept>
#include <string>

namespace rt {

// A fault inside the runtime: the run cannot go on. The text says what went
// wrong, naming the file and line where there is one. Names in it come from
// outside: it is kept as visible_text shows it, so that a NUL in a name
// cannot cut it short.
class Fault : public std::runtime_error {
 public:
  explicit Fault(const std::string& what);
};

}  // namespace rt
