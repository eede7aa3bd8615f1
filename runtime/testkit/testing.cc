#include "runtime/testkit/testing.h"

#include <algorithm>
#include <utility>

#include "runtime/number_text.h"
#include "runtime/utf8.h"

namespace rt {

InMemoryRun::InMemoryRun(std::string module, RunSetup setup)
    : term(std::move(setup.answers), setup.screen),
      clock(term.clock),
      processes(term.processes),
      editor(term.editor),
      rt(std::move(module), term.ports(disk)) {
  // The runtime takes the terminal's character set as it stands when it
  // shows something, so it may be set after the runtime is built.
  term.charset = setup.charset;
}

std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = std::min(text.find('\n', start), text.size());
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

int column_of(std::string_view row, std::string_view needle) {
  size_t at = row.find(needle);
  return at == std::string_view::npos ? -1 : text_columns(row.substr(0, at));
}

std::optional<std::string> item_not_finite(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const std::string_view separators = ", \n";
  size_t at = 0;
  for (;;) {
    bool fine = false;
    size_t stop = 0;
    if (at < text.size() && text[at] == '"') {
      size_t close = at + 1;
      while (close < text.size() && !(text[close] == '"' && (close + 1 == text.size() || text[close + 1] != '"')))
        close += text[close] == '"' ? 2 : 1;
      stop = std::min(text.find_first_of(separators, std::min(close + 1, text.size())), text.size());
      fine = close < text.size() && stop == close + 1;
    } else {
      stop = std::min(text.find_first_of(separators, at), text.size());
      fine = parse_number(text.substr(at, stop - at)).has_value();
    }
    if (!fine) return std::string(text.substr(at, stop - at));
    if (stop == text.size()) return std::nullopt;
    at = stop + 1;
    if (text[stop] == '\n' && at == text.size()) return std::nullopt;
  }
}

}  // namespace rt
