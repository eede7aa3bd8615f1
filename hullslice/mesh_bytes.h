#pragma once
// Numbers of the binary formats, read byte by byte, so that the result is the
// same on every machine whatever its own byte order.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace hullslice {

inline std::uint64_t unsigned_at(std::string_view bytes, std::size_t at, int size, bool big_endian) {
  std::uint64_t value = 0;
  for (int i = 0; i < size; ++i) {
    const std::uint64_t byte = static_cast<unsigned char>(bytes[at + std::size_t(big_endian ? i : size - 1 - i)]);
    value = value << 8 | byte;
  }
  return value;
}

inline float float_at(std::string_view bytes, std::size_t at, bool big_endian) {
  return std::bit_cast<float>(static_cast<std::uint32_t>(unsigned_at(bytes, at, 4, big_endian)));
}

inline double double_at(std::string_view bytes, std::size_t at, bool big_endian) {
  return std::bit_cast<double>(unsigned_at(bytes, at, 8, big_endian));
}

}  // namespace hullslice
