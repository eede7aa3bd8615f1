// The entry point of the programs on Windows: wmain, for the arguments in
// UTF-16 whatever the system's code page.

#include <string>
#include <vector>

#include "runtime/program.h"
#include "runtime/windows/io.h"
#include "runtime/windows/system.h"

int wmain(int argc, wchar_t** argv) {
  rt::WindowsSystem system;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(rt::narrow(argv[i]));
  const int status = rt::program_main(args, system.ports());
  system.terminal.keep_window();
  return status;
}
