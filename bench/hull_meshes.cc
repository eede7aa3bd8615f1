// Writes binary STL meshes of a Wigley hull (4 m long, 0.4 m broad, 0.25 m
// deep, in millimetres, x along, y across, z up) for bench/run.sh:
//   hull_meshes FILE ALONG GIRTH   ALONG × GIRTH quads a side, two
//                                  triangles each: 4 × ALONG × GIRTH in all
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: hull_meshes FILE ALONG GIRTH\n");
    return 2;
  }
  const int along = std::atoi(argv[2]), girth = std::atoi(argv[3]);
  const double L = 4000, B = 400, T = 250;
  const auto corner = [&](int i, int j, double side, float out[3]) {
    const double x = L * i / along, z = T * j / girth, xi = 2 * x / L - 1, zeta = 1 - z / T;
    out[0] = float(x);
    out[1] = float(side * B / 2 * (1 - xi * xi) * (1 - zeta * zeta));
    out[2] = float(z);
  };
  std::string out(80, ' ');
  const auto put = [&](std::uint32_t v) {
    for (int k = 0; k < 4; ++k) out += char(v >> (8 * k) & 0xff);
  };
  put(std::uint32_t(4) * std::uint32_t(along) * std::uint32_t(girth));
  out.reserve(84 + std::size_t(50) * 4 * std::size_t(along) * std::size_t(girth));
  for (double side : {1.0, -1.0})
    for (int i = 0; i < along; ++i)
      for (int j = 0; j < girth; ++j) {
        float c[4][3];
        corner(i, j, side, c[0]), corner(i + 1, j, side, c[1]), corner(i + 1, j + 1, side, c[2]),
            corner(i, j + 1, side, c[3]);
        const int tris[2][3] = {{0, 1, 2}, {0, 2, 3}};
        for (const auto& tri : tris) {
          for (int k = 0; k < 3; ++k) put(0);
          for (int k : tri)
            for (int a = 0; a < 3; ++a) put(std::bit_cast<std::uint32_t>(c[k][a]));
          out += std::string(2, '\0');
        }
      }
  std::FILE* f = std::fopen(argv[1], "wb");
  if (!f || std::fwrite(out.data(), 1, out.size(), f) != out.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "hull_meshes: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
