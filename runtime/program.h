#pragma once
// Where a program starts. Each program defines `program_main`; its
// platform's entry point (runtime/posix/main.cc, runtime/windows/main.cc)
// builds the ports, decodes the arguments after the program's name to UTF-8
// and calls it, so that no program's own code knows the platform.

#include <string>
#include <vector>

#include "runtime/ports.h"

namespace rt {

// The exit status.
int program_main(const std::vector<std::string>& args, const Ports& ports);

}  // namespace rt
