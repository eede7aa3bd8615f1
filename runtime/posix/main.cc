// The entry point of the programs on POSIX.

#include "runtime/command_line.h"
#include "runtime/posix/system.h"
#include "runtime/program.h"

int main(int argc, char** argv) {
  rt::PosixSystem system;
  return rt::program_main(rt::arguments(argc, argv, system.charset), system.ports());
}
