#pragma once
// What every whole run under a fuzzer must keep to, whatever its input: it
// ends complete or with the error box and status 2, and no file it wrote
// holds NaN or infinity. A breach aborts, which the fuzzer reports.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "runtime/number_text.h"
#include "runtime/testing.h"
#include "runtime/visible_text.h"

namespace fuzz {

[[noreturn]] inline void breach(const std::string& what) {
  std::fprintf(stderr, "broken: %s\n", what.c_str());
  std::abort();
}

// The lines of a file written by the run.
inline int count_lines(std::string_view text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  if (!text.empty() && text.back() != '\n') breach("a file that does not end its last line");
  return n;
}

// Every item of `text` outside double quotes reads as a finite number.
inline void check_numbers(const std::string& name, std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '"') {
      size_t close = i + 1;
      // A doubled quote stands for a quote inside the text.
      while (close < text.size() && !(text[close] == '"' && (close + 1 >= text.size() || text[close + 1] != '"')))
        close += text[close] == '"' ? 2 : 1;
      i = close + 1;
      continue;
    }
    size_t end = text.find_first_of(", \n\"", i);
    if (end == std::string_view::npos) end = text.size();
    if (end > i && !rt::parse_number(text.substr(i, end - i)))
      breach(name + " holds \"" + std::string(text.substr(i, end - i)) + "\"");
    i = end == text.size() || text[end] == '"' ? end : end + 1;
  }
}

// Every line of a log is text that shows as it stands: nothing from the
// input may reach it as a control, an override or a byte that is no UTF-8.
inline void check_visible(const std::string& what, std::string_view log) {
  size_t start = 0;
  while (start < log.size()) {
    size_t end = log.find('\n', start);
    if (end == std::string_view::npos) end = log.size();
    const std::string_view line = log.substr(start, end - start);
    if (rt::visible_text(line) != line) breach(what + " shows \"" + rt::visible_text(line) + "\" unescaped");
    start = end + 1;
  }
}

// The status and output of a finished run, and every file it wrote.
inline void check_run(int status, const rt::ScriptedTerminal& term, const rt::MemoryDisk& disk,
                      std::string_view module, const std::string& input_names) {
  if (status != 0 && status != 2) breach("status " + std::to_string(status));
  const std::string box = "続行不可能なエラーが発生しました " + std::string(module) + " [";
  if (status == 2 && term.err.rfind(box, 0) != 0) breach("status 2 without the error box: " + term.err);
  if (status == 0 && !term.err.empty()) breach("a complete run that reports " + term.err);
  check_visible("the log", term.out);
  check_visible("standard error", term.err);
  for (const auto& [name, text] : disk.files)
    if (input_names.find("|" + name + "|") == std::string::npos) check_numbers(name, text);
}

}  // namespace fuzz
