#include "runtime/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "runtime/fault.h"
#include "runtime/text.h"

namespace rt {

void append_number_text(std::string& out, float value) {
  if (value == 0) {
    out += '0';
    return;
  }
  // Shown as what it is, never as a number: a record refuses it.
  if (std::isnan(value)) {
    out += "nan";
    return;
  }
  // Both forms give the shortest digits that read back as the same float.
  const float size = std::fabs(value);
  const auto form = size >= 1e-4f && size < 1e7f ? std::chars_format::fixed : std::chars_format::scientific;
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, form);
  out.append(buf, res.ptr);
}

std::string number_text(float value) {
  std::string out;
  append_number_text(out, value);
  return out;
}

float file_value(double value, std::string_view quantity) {
  const float stored = float(value);
  if (!std::isfinite(stored))
    throw Fault(std::string(quantity) + "が有限の数にならないため書き込めません (" + number_text(stored) + ")");
  return stored;
}

std::optional<float> parse_number(std::string_view text) {
  text = trim(text, kBlankSpace);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  float value = 0;
  auto res = std::from_chars(text.data(), text.data() + text.size(), value);
  if (res.ptr != text.data() + text.size()) return std::nullopt;
  if (res.ec == std::errc::result_out_of_range) {
    // Too small for a float is the nearest float, zero with its sign; too
    // large has no float near it (rounding it to infinity is no number).
    if (std::fabs(std::strtod(std::string(text).c_str(), nullptr)) >= 1) return std::nullopt;
    return text.front() == '-' ? -0.0f : 0.0f;
  }
  if (res.ec != std::errc()) return std::nullopt;
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

namespace {

// The typed text with its full-width forms in ASCII.
std::string ascii_form(std::string_view text) {
  // Each full-width form is three bytes of UTF-8; the ASCII forms stand in.
  static constexpr std::pair<std::string_view, char> kForms[] = {
      {"\xEF\xBC\x8E", '.'}, {"\xEF\xBC\x8D", '-'}, {"\xE2\x88\x92", '-'},
      {"\xEF\xBC\x8B", '+'}, {"\xE3\x80\x80", ' '},
  };
  std::string ascii;
  for (size_t i = 0; i < text.size();) {
    const std::string_view rest = text.substr(i);
    // ０ to ９: EF BC 90 to EF BC 99.
    if (rest.size() >= 3 && rest.starts_with("\xEF\xBC") && uint8_t(rest[2]) >= 0x90 && uint8_t(rest[2]) <= 0x99) {
      ascii += char('0' + (uint8_t(rest[2]) - 0x90));
      i += 3;
      continue;
    }
    bool replaced = false;
    for (const auto& [form, c] : kForms) {
      if (rest.starts_with(form)) {
        ascii += c;
        i += form.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) ascii += text[i++];
  }
  return ascii;
}

}  // namespace

std::optional<float> parse_typed_number(std::string_view text) { return parse_number(ascii_form(text)); }

std::optional<double> parse_typed_decimal(std::string_view text) {
  const std::string ascii = ascii_form(text);
  if (!parse_number(ascii)) return std::nullopt;
  const std::string_view trimmed = trim(ascii, kBlankSpace);
  const char* from = trimmed.data() + (trimmed.starts_with('+') ? 1 : 0);
  double value = 0;
  std::from_chars(from, trimmed.data() + trimmed.size(), value);
  return value;
}

}  // namespace rt
