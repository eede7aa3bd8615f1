/*
 * Chooses the reader for a mesh by the extension of its name, in either case, or failing that by
 * how the bytes begin, and throws when neither tells.
 */
#include <string>

#include "hullslice/mesh.h"
#include "runtime/fault.h"
#include "runtime/text.h"

namespace hullslice {

namespace {

bool extension(const std::string& name, std::string_view ext) {
  return name.size() > ext.size() && rt::equal_ignoring_case(std::string_view(name).substr(name.size() - ext.size()), ext);
}

}  // namespace

Mesh read_mesh(std::string_view bytes, const std::string& name) {
  if (extension(name, ".stl")) return read_stl(bytes, name);
  if (extension(name, ".obj")) return read_obj(bytes, name);
  if (extension(name, ".ply")) return read_ply(bytes, name);
  // Another name: what the file begins with.
  const std::string_view start = rt::trim(bytes.substr(0, 512), rt::kBlankSpace);
  // Tested on the untrimmed bytes, as read_ply wants "ply" alone on the very first line.
  if (bytes.starts_with("ply\n") || bytes.starts_with("ply\r\n")) return read_ply(bytes, name);
  // Binary STL has no signature, so a NUL near the start of at least a header's 84 bytes stands
  // for one.
  if (start.starts_with("solid") || (bytes.size() >= 84 && start.find('\0') != std::string_view::npos))
    return read_stl(bytes, name);
  if (start.starts_with("v ") || start.starts_with("#") || start.starts_with("o ") || start.starts_with("mtllib"))
    return read_obj(bytes, name);
  throw rt::Fault(name + ": メッシュの形式がわかりません (読めるのは STL、OBJ、PLY です)");
}

}  // namespace hullslice
