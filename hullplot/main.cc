#include "hullplot/driver.h"
#include "runtime/ports.h"

int main(int argc, char** argv) {
  rt::SystemTerminal terminal;
  rt::SystemDisk disk;
  rt::Runtime rt("hullplot", terminal, disk);
  return hullplot::run(rt, std::vector<std::string>(argv + 1, argv + argc));
}
