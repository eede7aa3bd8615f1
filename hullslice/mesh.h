#pragma once
// A triangle mesh as its file gives it: the corners of every triangle, in the
// file's own units and axes. Each reader takes the file's bytes whole and
// throws an rt::Fault naming the file and the place of what is wrong.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace hullslice {

struct Mesh {
  std::string FORMAT;    // the format read, as the report shows it
  std::vector<float> T;  // nine numbers a triangle: x, y, z of its three corners
  std::size_t triangles() const { return T.size() / 9; }
};

Mesh read_stl(std::string_view bytes, const std::string& name);
Mesh read_obj(std::string_view bytes, const std::string& name);
Mesh read_ply(std::string_view bytes, const std::string& name);
// By the name's extension (.stl, .obj, .ply, in either case), else by what
// the bytes begin with.
Mesh read_mesh(std::string_view bytes, const std::string& name);

}  // namespace hullslice
