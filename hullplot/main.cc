#include "hullplot/driver.h"
#include "runtime/display.h"
#include "runtime/ports.h"

int main(int argc, char** argv) {
  rt::SystemTerminal terminal;
  rt::SystemDisk disk;
  rt::Runtime rt("hullplot", terminal, disk);
  // Arguments come in the locale's bytes; the program holds names in UTF-8.
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(rt::from_terminal(terminal.ports().charset, argv[i]));
  return hullplot::run(rt, std::move(args));
}
