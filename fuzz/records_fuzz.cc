// Feeds arbitrary bytes to the record reader the way the programs use it:
// line reads, then field reads or lines of numbers (three or nine a line)
// until the end-of-file test is true; or record reads, each item taken as a text or a number, until a record has
// ended. A fault is a fine answer; a crash, a hang or a sanitizer report is
// not.
#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/records.h"

namespace {

void read_records(rt::RecordReader& reader) {
  for (bool printed = false;; printed = !printed) {
    const rt::Record record = printed ? reader.printed_record() : reader.record();
    if (record.ended()) return;
    for (size_t i = 0; i < record.size(); ++i) {
      try {
        if (record.item(i).starts_with('"')) {
          record.text(i);
        } else {
          record.number(i);
        }
      } catch (const rt::Fault&) {
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string contents(reinterpret_cast<const char*>(data), size);
  // The first byte picks how many header lines are taken whole first, and
  // whether fields or records follow.
  int header_lines = size > 0 ? data[0] % 3 : 0;
  bool records = size > 0 && data[0] % 6 >= 3;
  try {
    // A file it cannot read as text at all (UTF-16 without its mark) is a
    // fault of the reader's making already.
    rt::RecordReader reader("fuzz.csv", contents);
    for (int i = 0; i < header_lines && !reader.at_end(); ++i) reader.line();
    if (records) {
      read_records(reader);
    } else if (size > 1 && data[1] % 3 != 0) {
      float numbers[9];
      const std::span<float> line(numbers, data[1] % 3 == 1 ? 3 : 9);
      while (!reader.at_end()) reader.numbers(line);
    } else {
      while (!reader.at_end()) reader.field();
    }
  } catch (const rt::Fault&) {
  }
  return 0;
}
