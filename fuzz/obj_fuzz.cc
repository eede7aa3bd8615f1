// The slicer's OBJ reader, and the cut of what it reads, on arbitrary bytes.

#include <cstddef>
#include <cstdint>

#include "fuzz/mesh_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::slice_mesh(data, size, "mesh.obj");
}
