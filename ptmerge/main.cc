#include "ptmerge/driver.h"
#include "runtime/ports.h"

int main() {
  rt::SystemTerminal terminal;
  rt::SystemDisk disk;
  rt::Runtime rt("ptmerge", terminal, disk);
  return ptmerge::run(rt);
}
