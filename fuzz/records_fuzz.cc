// Feeds arbitrary bytes to the record reader the way the programs use it:
// line reads, then field reads until the end-of-file test is true. A fault
// is a fine answer; a crash, a hang or a sanitizer report is not.
#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string contents(reinterpret_cast<const char*>(data), size);
  // The first byte picks how many header lines are taken whole first.
  int header_lines = size > 0 ? data[0] % 3 : 0;
  rt::RecordReader reader("fuzz.csv", contents);
  try {
    for (int i = 0; i < header_lines && !reader.at_end(); ++i) reader.line();
    while (!reader.at_end()) reader.field();
  } catch (const rt::Fault&) {
  }
  return 0;
}
