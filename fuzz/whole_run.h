#pragma once
// What every whole run under a fuzzer must keep to, whatever its input: it
// ends complete or with the error box and status 2, and no file it wrote
// holds NaN or infinity. A breach aborts, which the fuzzer reports.

#include <algorithm>
#include <cctype>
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

// Where a number that is not finite stands in a text, as the runtime writes
// it or the C library does ("nan", "-inf", "inf.0", "NaN", "Infinity"): a
// word of its own. npos where none does.
inline std::size_t not_finite_word(std::string_view text) {
  auto is_word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  auto lower = [](char c) { return char(std::tolower(static_cast<unsigned char>(c))); };
  for (std::size_t at = 0; at + 3 <= text.size(); ++at) {
    if (at > 0 && is_word(text[at - 1])) continue;
    const std::string word = {lower(text[at]), lower(text[at + 1]), lower(text[at + 2])};
    if (word != "nan" && word != "inf") continue;
    std::string rest;
    for (std::size_t i = at + 3; i < text.size() && is_word(text[i]); ++i) rest += lower(text[i]);
    if (rest.empty() || (word == "inf" && rest == "inity")) return at;
  }
  return std::string_view::npos;
}

// Whether any quoted text of the file (a section's mark) holds such a word
// itself: the run may show it as it stands.
inline bool quotes_not_finite_word(std::string_view file) {
  for (std::size_t open = file.find('"'); open != std::string_view::npos;) {
    const std::size_t close = std::min(file.find('"', open + 1), file.size());
    if (not_finite_word(file.substr(open, close - open)) != std::string_view::npos) return true;
    open = close < file.size() ? file.find('"', close + 1) : std::string_view::npos;
  }
  return false;
}

// The line of `text` around `at`, for the report of a breach.
inline std::string line_around(std::string_view text, std::size_t at) {
  const std::size_t start = text.rfind('\n', at), end = std::min(text.find('\n', at), text.size());
  const std::size_t from = start == std::string_view::npos ? 0 : start + 1;
  return std::string(text.substr(from, std::min<std::size_t>(end - from, 200)));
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
