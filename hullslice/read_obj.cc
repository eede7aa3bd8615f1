// Wavefront OBJ: "v" lines for the corners and "f" lines for the faces,
// polygons of any size cut into triangles around their first corner. Indices
// count from 1, or back from the latest corner when negative; texture and
// normal indices after a '/' are not used, nor any other line.

#include <limits>
#include <string>
#include <vector>

#include "hullslice/mesh.h"
#include "hullslice/mesh_text.h"

namespace hullslice {

Mesh read_obj(std::string_view bytes, const std::string& name) {
  Mesh mesh{"OBJ", {}};
  std::vector<float> V;
  std::vector<std::size_t> face;
  TextLines lines(bytes, name);
  std::string_view line;
  while (lines.next(line)) {
    std::string_view rest = line;
    const std::string_view word = next_word(rest);
    if (word == "v") {
      // A fourth number (a weight) or colours after the three are not used.
      for (int i = 0; i < 3; ++i) V.push_back(coordinate(next_word(rest), lines));
    } else if (word == "f") {
      face.clear();
      const long long corners = (long long)(V.size() / 3);
      for (std::string_view index = next_word(rest); !index.empty(); index = next_word(rest)) {
        const long long i = whole_number(index.substr(0, index.find('/')), std::numeric_limits<long long>::min(), lines);
        const long long at = i < 0 ? corners + i : i - 1;
        if (i == 0 || at < 0 || at >= corners)
          lines.fail("面の頂点番号 " + std::to_string(i) + " が範囲外です (頂点はここまでに " +
                     std::to_string(corners) + " 個)");
        face.push_back(std::size_t(at));
      }
      if (face.size() < 3) lines.fail("面の頂点は3つ以上のはずですが " + std::to_string(face.size()) + " 個です");
      for (std::size_t k = 1; k + 1 < face.size(); ++k)
        for (std::size_t c : {face[0], face[k], face[k + 1]})
          mesh.T.insert(mesh.T.end(), V.begin() + std::ptrdiff_t(3 * c), V.begin() + std::ptrdiff_t(3 * c + 3));
    }
  }
  return mesh;
}

}  // namespace hullslice
