#include "runtime/save_names.h"

#include <charconv>

namespace rt {

namespace {

constexpr std::string_view kStart = ".hullsave-", kEnd = ".tmp";

// FNV-1a of the name's bytes, as eight hexadecimal digits.
std::string hash_text(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ std::uint8_t(c)) * 16777619u;
  char digits[8];
  for (int i = 7; i >= 0; --i, h >>= 4) digits[i] = "0123456789abcdef"[h & 15];
  return std::string(digits, 8);
}

}  // namespace

std::string temporary_name(std::string_view target_name, std::uint64_t process, unsigned number) {
  return std::string(kStart) + hash_text(target_name) + "-" + std::to_string(process) + "-" + std::to_string(number) +
         std::string(kEnd);
}

std::optional<std::uint64_t> temporary_maker(std::string_view file_name, std::string_view target_name) {
  const std::string start = std::string(kStart) + hash_text(target_name) + "-";
  if (!file_name.starts_with(start) || !file_name.ends_with(kEnd)) return std::nullopt;
  const std::string_view rest = file_name.substr(start.size(), file_name.size() - start.size() - kEnd.size());
  const size_t dash = rest.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size()) return std::nullopt;
  std::uint64_t process = 0;
  unsigned number = 0;
  const auto p = std::from_chars(rest.data(), rest.data() + dash, process);
  const auto n = std::from_chars(rest.data() + dash + 1, rest.data() + rest.size(), number);
  if (p.ec != std::errc() || p.ptr != rest.data() + dash || n.ec != std::errc() || n.ptr != rest.data() + rest.size())
    return std::nullopt;
  return process;
}

}  // namespace rt
