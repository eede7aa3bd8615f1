// A whole merger run on arbitrary bytes: view A is the input up to its first
// form feed, view B the rest (view A again when there is none); the merged
// list is saved as merged.csv. Besides crashes and sanitizer reports it
// looks for status 2 without the error box, NaN or infinity in a file, and
// a merged list that is not one record per point of both views.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "fuzz/whole_run.h"
#include "ptmerge/driver.h"
#include "runtime/runtime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\f');
  rt::InMemoryRun run("ptmerge", {.answers = {"a.csv", "b.csv", "merged.csv"}});
  std::map<std::string, std::string>& files = run.disk.files;
  files["a.csv"] = input.substr(0, split);
  files["b.csv"] = split == std::string::npos ? input : input.substr(split + 1);
  const int status = ptmerge::run(run.rt);
  fuzz::check_run(status, run, "ptmerge", "|a.csv|b.csv|");
  if (status == 0 && !files.count("merged.csv")) fuzz::breach("a complete run without the merged list");
  if (status != 0 && files.count("merged.csv")) fuzz::breach("a failed run that wrote the merged list");
  return 0;
}
