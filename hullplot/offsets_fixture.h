#pragma once
// For tests: an offsets file's text read as the programs read it, from a
// disk of its own through channel 1.

#include <string>

#include "hullplot/offsets_input.h"
#include "runtime/testing.h"

namespace hullplot {

inline Offsets offsets_of(const std::string& name, const std::string& contents) {
  rt::ScriptedTerminal term;
  rt::MemoryDisk disk;
  disk.files[name] = contents;
  rt::Runtime rt("hullplot", term, disk);
  return read_offsets(rt, name);
}

}  // namespace hullplot
