/*
 * Cuts the bytes of a text format into counted lines and blank-separated words, and turns words
 * into numbers or faults. A reader calls next() for a line, takes words off its own view of it,
 * and hands each to a number function with the same TextLines, whose count then names the line in
 * a fault. Lines and words are views into the caller's bytes, which must outlive them.
 */
#include "hullslice/mesh_text.h"

#include <charconv>
#include <optional>

#include "runtime/fault.h"
#include "runtime/number_text.h"
#include "runtime/records.h"
#include "runtime/text.h"

namespace hullslice {

bool TextLines::next(std::string_view& line) {
  if (at_ >= bytes_.size()) return false;
  std::size_t end = bytes_.find('\n', at_);
  if (end == std::string_view::npos) end = bytes_.size();
  line = bytes_.substr(at_, end - at_);
  if (line.ends_with('\r')) line.remove_suffix(1);
  at_ = end + 1;
  ++line_;
  return true;
}

void TextLines::fail(std::string_view what) const {
  throw rt::Fault(name_ + " " + std::to_string(line_) + "行目: " + std::string(what));
}

std::string_view next_word(std::string_view& rest) {
  const std::size_t start = rest.find_first_not_of(rt::kBlanks);
  if (start == std::string_view::npos) {
    rest = {};
    return {};
  }
  std::size_t end = rest.find_first_of(rt::kBlanks, start);
  if (end == std::string_view::npos) end = rest.size();
  const std::string_view word = rest.substr(start, end - start);
  rest.remove_prefix(end);
  return word;
}

float coordinate(std::string_view word, const TextLines& lines) {
  if (word.empty()) lines.fail("座標の数が足りません");
  const std::optional<float> value = rt::parse_number(word);
  if (value) return *value;
  // Text that reads as a number but no finite one: "nan", "inf", 1e999.
  double any = 0;
  // "1e39" fits a double but no float, and "1e999" gives result_out_of_range with the whole word
  // used up; both get the message about finite numbers.
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), any);
  if (end == word.data() + word.size() && (error == std::errc() || error == std::errc::result_out_of_range))
    lines.fail("座標が有限の数ではありません: " + rt::quoted_for_message(word));
  lines.fail("座標として読めない項目 " + rt::quoted_for_message(word));
}

long long whole_number(std::string_view word, long long least, const TextLines& lines) {
  if (word.empty()) lines.fail("番号の数が足りません");
  long long value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // from_chars stops without an error at the first character it can't use, so "12a" is refused
  // only by the test of end.
  if (error != std::errc() || end != word.data() + word.size() || value < least)
    lines.fail("番号として読めない項目 " + rt::quoted_for_message(word));
  return value;
}

}  // namespace hullslice
