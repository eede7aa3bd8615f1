#pragma once
// What every whole run under a fuzzer must keep to, whatever its input: it
// ends complete or with the error box and status 2, and no file it wrote
// holds NaN or infinity. A breach aborts, which the fuzzer reports.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "runtime/testkit/testing.h"
#include "runtime/visible_text.h"

namespace fuzz {

[[noreturn]] inline void breach(const std::string& what) {
  std::fprintf(stderr, "broken: %s\n", what.c_str());
  std::abort();
}

// The lines of a file written by the run.
inline int count_lines(std::string_view text) {
  if (!text.empty() && text.back() != '\n') breach("a file that does not end its last line");
  return static_cast<int>(rt::lines_of(text).size());
}

// Every item of `text` outside double quotes reads as a finite number.
inline void check_numbers(const std::string& name, std::string_view text) {
  if (auto item = rt::item_not_finite(text)) breach(name + " holds \"" + *item + "\"");
}

// Every line of a log is text that shows as it stands: nothing from the
// input may reach it as a control, an override or a byte that is no UTF-8.
inline void check_visible(const std::string& what, std::string_view log) {
  for (const std::string& line : rt::lines_of(log))
    if (rt::visible_text(line) != line) breach(what + " shows \"" + rt::visible_text(line) + "\" unescaped");
}

// The status and output of a finished run.
inline void check_ending(int status, const rt::InMemoryRun& run, std::string_view module) {
  const rt::ScriptedTerminal& term = run.term;
  if (status != 0 && status != 2) breach("status " + std::to_string(status));
  const std::string box = "続行不可能なエラーが発生しました " + std::string(module) + " [";
  if (status == 2 && term.err.rfind(box, 0) != 0) breach("status 2 without the error box: " + term.err);
  if (status == 0 && !term.err.empty()) breach("a complete run that reports " + term.err);
  check_visible("the log", term.out);
  check_visible("standard error", term.err);
}

// The same, and every file it wrote, all of them records of numbers.
inline void check_run(int status, const rt::InMemoryRun& run, std::string_view module,
                      const std::string& input_names) {
  check_ending(status, run, module);
  for (const auto& [name, text] : run.disk.files)
    if (input_names.find("|" + name + "|") == std::string::npos) check_numbers(name, text);
}

}  // namespace fuzz
