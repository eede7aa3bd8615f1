#include "hullsect/driver.h"
#include "runtime/ports.h"

int main() {
  rt::SystemTerminal terminal;
  rt::SystemDisk disk;
  rt::Runtime rt("hullsect", terminal, disk);
  return hullsect::run(rt);
}
