#pragma once
// Meshes for the tests: shapes with known sections as triangles, and the
// bytes of each file format that holds them.

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "runtime/maths/maths.h"

namespace hullslice::fixture {

using Soup = std::vector<float>;  // nine numbers a triangle

inline void triangle(Soup& t, const float a[3], const float b[3], const float c[3]) {
  for (const float* p : {a, b, c}) t.insert(t.end(), p, p + 3);
}

// A quad a b c d cut into n × m triangle pairs, as a mesher cuts a flat face.
inline void face(Soup& t, const float a[3], const float b[3], const float d[3], int n, int m) {
  const auto at = [&](int i, int j, float out[3]) {
    for (int k = 0; k < 3; ++k)
      out[k] = float(a[k] + (b[k] - a[k]) * double(i) / n + (d[k] - a[k]) * double(j) / m);
  };
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < m; ++j) {
      float p[3], q[3], r[3], s[3];
      at(i, j, p), at(i + 1, j, q), at(i + 1, j + 1, r), at(i, j + 1, s);
      triangle(t, p, q, r);
      triangle(t, p, r, s);
    }
}

// A box from x 0 to L, y -B/2 to B/2 and z 0 to D, each face cut n ways
// along each of its sides; `top` false leaves it open (no deck).
inline Soup box(float L, float B, float D, int n, bool top = true) {
  Soup t;
  const float h = B / 2;
  const float c[8][3] = {{0, -h, 0}, {L, -h, 0}, {L, h, 0}, {0, h, 0}, {0, -h, D}, {L, -h, D}, {L, h, D}, {0, h, D}};
  face(t, c[0], c[3], c[1], n, n);  // bottom
  if (top) face(t, c[4], c[5], c[7], n, n);
  face(t, c[0], c[1], c[4], n, n);  // port, y = -B/2
  face(t, c[3], c[7], c[2], n, n);  // starboard
  face(t, c[0], c[4], c[3], n, n);  // aft end
  face(t, c[1], c[2], c[5], n, n);  // fore end
  return t;
}

// A cylinder along x from 0 to L of radius R, its axis at height R, with
// `around` facets round it and `along` parts along it, closed at its ends.
inline Soup cylinder(float L, float R, int around, int along) {
  Soup t;
  const auto ring = [&](int k, float x, float out[3]) {
    // From the bottom, at angle 0, round through starboard (+y).
    // The last facet ends on the first corner itself, as a mesher shares it.
    const double a = 2 * 3.14159265358979323846 * (k % around) / around;
    out[0] = x;
    out[1] = float(R * rt::sin(a));
    out[2] = float(R - R * rt::cos(a));
  };
  for (int i = 0; i < along; ++i)
    for (int k = 0; k < around; ++k) {
      float p[3], q[3], r[3], s[3];
      const float x0 = float(double(L) * i / along), x1 = float(double(L) * (i + 1) / along);
      ring(k, x0, p), ring(k, x1, q), ring(k + 1, x1, r), ring(k + 1, x0, s);
      triangle(t, p, q, r);
      triangle(t, p, r, s);
    }
  for (float x : {0.0f, L}) {
    const float centre[3] = {x, 0, R};
    for (int k = 0; k < around; ++k) {
      float p[3], q[3];
      ring(k, x, p), ring(k + 1, x, q);
      triangle(t, centre, p, q);
    }
  }
  return t;
}

inline void put32(std::string& out, std::uint32_t v, bool big = false) {
  for (int i = 0; i < 4; ++i) out += char(v >> (8 * (big ? 3 - i : i)) & 0xff);
}

inline std::string binary_stl(const Soup& t) {
  std::string out(80, ' ');
  put32(out, std::uint32_t(t.size() / 9));
  for (std::size_t i = 0; i < t.size(); i += 9) {
    for (int k = 0; k < 3; ++k) put32(out, 0);
    for (int k = 0; k < 9; ++k) put32(out, std::bit_cast<std::uint32_t>(t[i + std::size_t(k)]));
    out += std::string(2, '\0');
  }
  return out;
}

inline std::string shortest(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", double(v));
  return text;
}

inline std::string text_stl(const Soup& t) {
  std::string out = "solid test\r\n";
  for (std::size_t i = 0; i < t.size(); i += 9) {
    out += "  facet normal 0 0 0\r\n    outer loop\r\n";
    for (int k = 0; k < 3; ++k)
      out += "      vertex " + shortest(t[i + 3 * std::size_t(k)]) + " " + shortest(t[i + 3 * std::size_t(k) + 1]) +
             " " + shortest(t[i + 3 * std::size_t(k) + 2]) + "\r\n";
    out += "    endloop\r\n  endfacet\r\n";
  }
  return out + "endsolid test\r\n";
}

// Every corner its own vertex, faces by negative indices when `relative`.
inline std::string obj(const Soup& t, bool relative = false) {
  std::string out = "# test\nmtllib test.mtl\no hull\n";
  for (std::size_t i = 0; i < t.size(); i += 9) {
    for (int k = 0; k < 3; ++k)
      out += "v " + shortest(t[i + 3 * std::size_t(k)]) + " " + shortest(t[i + 3 * std::size_t(k) + 1]) + " " +
             shortest(t[i + 3 * std::size_t(k) + 2]) + "\n";
    const std::size_t n = i / 3 + 1;
    out += relative ? "f -3/1 -2/2/1 -1//1\n"
                    : "f " + std::to_string(n) + "/1/1 " + std::to_string(n + 1) + "//2 " + std::to_string(n + 2) + "\n";
  }
  return out;
}

enum class Ply { ascii, little, big };

// Vertices as floats (x, y, z and a colour byte besides), faces as a uchar
// count and int indices, then an element of edges that no reader uses.
inline std::string ply(const Soup& t, Ply format) {
  const std::size_t corners = t.size() / 3, faces = t.size() / 9;
  std::string out = "ply\nformat ";
  out += format == Ply::ascii ? "ascii" : format == Ply::little ? "binary_little_endian" : "binary_big_endian";
  out += " 1.0\ncomment made by the tests\nelement vertex " + std::to_string(corners) +
         "\nproperty float x\nproperty float y\nproperty float z\nproperty uchar red\nelement face " +
         std::to_string(faces) + "\nproperty list uchar int vertex_indices\nelement edge 1\nproperty int vertex1\n"
         "property int vertex2\nend_header\n";
  const bool big = format == Ply::big;
  for (std::size_t i = 0; i < corners; ++i) {
    if (format == Ply::ascii) {
      out += shortest(t[3 * i]) + " " + shortest(t[3 * i + 1]) + " " + shortest(t[3 * i + 2]) + " 7\n";
    } else {
      for (int k = 0; k < 3; ++k) put32(out, std::bit_cast<std::uint32_t>(t[3 * i + std::size_t(k)]), big);
      out += char(7);
    }
  }
  for (std::size_t f = 0; f < faces; ++f) {
    if (format == Ply::ascii) {
      out += "3 " + std::to_string(3 * f) + " " + std::to_string(3 * f + 1) + " " + std::to_string(3 * f + 2) + "\n";
    } else {
      out += char(3);
      for (std::uint32_t k = 0; k < 3; ++k) put32(out, std::uint32_t(3 * f) + k, big);
    }
  }
  if (format == Ply::ascii) return out + "0 1\n";
  put32(out, 0, big);
  put32(out, 1, big);
  return out;
}

}  // namespace hullslice::fixture
