// STL, in both its forms: text ("solid", facets of three "vertex" lines) and
// binary (an 80-byte header, a count, then 50 bytes a triangle).

#include <algorithm>
#include <cmath>
#include <string>

#include "hullslice/mesh.h"
#include "hullslice/mesh_bytes.h"
#include "hullslice/mesh_text.h"
#include "runtime/fault.h"
#include "runtime/number_text.h"
#include "runtime/records.h"
#include "runtime/text.h"

namespace hullslice {

namespace {

constexpr std::size_t kHeader = 84;
constexpr std::size_t kTriangleBytes = 50;

// A binary file whose count matches its size exactly, even when its header
// begins with "solid" as some exporters write it.
bool binary_size(std::string_view bytes) {
  return bytes.size() >= kHeader &&
         kHeader + kTriangleBytes * unsigned_at(bytes, 80, 4, false) == bytes.size();
}

Mesh read_binary(std::string_view bytes, const std::string& name) {
  if (bytes.size() < kHeader)
    throw rt::Fault(name + ": バイナリ STL の見出し (84バイト) の途中でファイルが終わっています (" +
                    std::to_string(bytes.size()) + "バイト)");
  const std::uint64_t count = unsigned_at(bytes, 80, 4, false);
  const std::uint64_t held = (bytes.size() - kHeader) / kTriangleBytes;
  if (count > held)
    throw rt::Fault(name + ": 見出しでは三角形が " + std::to_string(count) + " 個ですが、ファイルには " +
                    std::to_string(held) + " 個分しかありません (三角形 " + std::to_string(held + 1) +
                    " の途中、バイト位置 " + std::to_string(kHeader + held * kTriangleBytes) + " で終わっています)");
  Mesh mesh{"STL (バイナリ)", {}};
  mesh.T.resize(std::size_t(count) * 9);
  for (std::size_t t = 0; t < count; ++t) {
    const std::size_t at = kHeader + t * kTriangleBytes + 12;  // past the normal, which is not used
    for (int i = 0; i < 9; ++i) {
      const float v = float_at(bytes, at + 4 * std::size_t(i), false);
      if (!std::isfinite(v))
        throw rt::Fault(name + ": 三角形 " + std::to_string(t + 1) + " (バイト位置 " +
                        std::to_string(at + 4 * std::size_t(i)) + ") の座標が有限の数ではありません (" +
                        rt::number_text(v) + ")");
      mesh.T[t * 9 + std::size_t(i)] = v;
    }
  }
  return mesh;
}

Mesh read_text(std::string_view bytes, const std::string& name) {
  Mesh mesh{"STL (テキスト)", {}};
  TextLines lines(bytes, name);
  std::string_view line;
  int corners = -1;  // inside a facet's loop: the corners read; else -1
  bool solid = false;
  while (lines.next(line)) {
    std::string_view rest = line;
    const std::string_view word = next_word(rest);
    if (word.empty()) continue;
    if (word == "solid") {
      solid = true;
    } else if (!solid) {
      lines.fail("テキストの STL は \"solid\" で始まるはずです");
    } else if (word == "outer") {
      if (corners >= 0) lines.fail("\"outer loop\" が閉じないうちに次の \"outer loop\" があります");
      corners = 0;
    } else if (word == "vertex") {
      if (corners < 0) lines.fail("\"vertex\" が \"outer loop\" の外にあります");
      if (corners == 3) lines.fail("三角形の頂点が3つより多くあります");
      for (int i = 0; i < 3; ++i) mesh.T.push_back(coordinate(next_word(rest), lines));
      if (!next_word(rest).empty()) lines.fail("\"vertex\" の座標は3つのはずですが、それより多くあります");
      ++corners;
    } else if (word == "endloop") {
      if (corners != 3) lines.fail("三角形の頂点は3つのはずですが " + std::to_string(std::max(corners, 0)) + " 個です");
      corners = -1;
    } else if (word == "facet" || word == "endfacet" || word == "endsolid") {
      if (corners >= 0) lines.fail("\"outer loop\" が \"endloop\" で閉じられていません");
    } else {
      lines.fail("テキストの STL の行として読めません: " + rt::quoted_for_message(word));
    }
  }
  if (corners >= 0) lines.fail("ファイルが三角形の途中で終わっています");
  return mesh;
}

}  // namespace

Mesh read_stl(std::string_view bytes, const std::string& name) {
  // A binary header may begin with "solid" too: a NUL near the start, or a
  // size that its count explains, tells it apart.
  const std::string_view start = bytes.substr(0, 512);
  if (rt::trim(start, rt::kBlankSpace).starts_with("solid") && start.find('\0') == std::string_view::npos &&
      !binary_size(bytes))
    return read_text(bytes, name);
  return read_binary(bytes, name);
}

}  // namespace hullslice
