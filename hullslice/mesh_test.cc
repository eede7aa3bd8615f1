// The readers of the mesh formats: each gives the same triangles from the
// same mesh, and names the file and the place of what is wrong.

#include "hullslice/mesh.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "hullslice/mesh_fixture.h"
#include "runtime/fault.h"

namespace hullslice {
namespace {

using fixture::Ply;
using ::testing::HasSubstr;

// Several expectations below rest on this box coming out as 48 triangles: the cut STL reports 48,
// and the PLY header says 144 vertices, three a triangle. Other arguments here would need those
// numbers, and the "vertex 144" search, changed too.
const fixture::Soup kBox = fixture::box(4, 1, 0.5f, 2);

TEST(MeshFormats, EveryFormatGivesTheSameTriangles) {
  const struct {
    std::string name, bytes, format;
  } cases[] = {
      {"m.stl", fixture::binary_stl(kBox), "STL (バイナリ)"},
      {"m.STL", fixture::text_stl(kBox), "STL (テキスト)"},
      {"m.obj", fixture::obj(kBox), "OBJ"},
      {"m.obj", fixture::obj(kBox, true), "OBJ"},
      {"m.ply", fixture::ply(kBox, Ply::ascii), "PLY (テキスト)"},
      {"m.ply", fixture::ply(kBox, Ply::little), "PLY (バイナリ、リトルエンディアン)"},
      {"m.ply", fixture::ply(kBox, Ply::big), "PLY (バイナリ、ビッグエンディアン)"},
      // Another name: by what the bytes begin with.
      {"m.mesh", fixture::ply(kBox, Ply::big), "PLY (バイナリ、ビッグエンディアン)"},
      {"m.dat", fixture::text_stl(kBox), "STL (テキスト)"},
  };
  for (const auto& c : cases) {
    const Mesh mesh = read_mesh(c.bytes, c.name);
    EXPECT_EQ(mesh.FORMAT, c.format) << c.name;
    // Compared float for float with no tolerance, and in order, so a reader that reorders
    // triangles or starts them at another corner fails too.
    EXPECT_EQ(mesh.T, kBox) << c.format;
  }
}

TEST(MeshFormats, BinaryStlWhoseHeaderBeginsWithSolid) {
  std::string bytes = fixture::binary_stl(kBox);
  // Five bytes replace five, so the size still matches the count, 84 + 50 * 48 = 2484. That match
  // is one of the two signs by which read_stl keeps such a file out of the text reader.
  bytes.replace(0, 5, "solid");
  EXPECT_EQ(read_mesh(bytes, "m.stl").T, kBox);
}

TEST(MeshFormats, ObjPolygonsOfAnySizeAreFannedAndOtherLinesPassed) {
  const std::string obj =
      "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0.5 1.5 0 1.0\nvt 0 0\nvn 0 0 1\ng hull\nusemtl a\ns 1\n"
      "f 1/1/1 2/1/1 3/1/1 5/1/1 4/1/1\r\nf -5 -4 -1\n";
  const Mesh mesh = read_obj(obj, "m.obj");
  ASSERT_EQ(mesh.triangles(), 4u);
  // The five corners 1 2 3 5 4 fan out as 1 2 3, 1 3 5 and 1 5 4. At nine floats a triangle,
  // floats 9 to 17 are the second of these.
  const std::vector<float> fifth = {0, 0, 0, 1, 1, 0, 0.5f, 1.5f, 0};  // 1 3 5
  EXPECT_EQ(std::vector<float>(mesh.T.begin() + 9, mesh.T.begin() + 18), fifth);
  // With five corners read, -5 is 5 - 5 = 0, the first corner; -4 gives place 1 and -1 gives place
  // 4. This one triangle after the fan's three starts at float 27.
  const std::vector<float> last = {0, 0, 0, 1, 0, 0, 0.5f, 1.5f, 0};  // 1 2 5 by -5 -4 -1
  EXPECT_EQ(std::vector<float>(mesh.T.begin() + 27, mesh.T.end()), last);
}

TEST(MeshFormats, PlyOfDoublesInAnyPropertyOrderWithAnyIndexType) {
  std::string ply =
      "ply\nformat binary_big_endian 1.0\nelement vertex 4\nproperty double z\nproperty double x\n"
      "property double y\nelement face 1\nproperty uchar flags\nproperty list ushort uint vertex_index\nend_header\n";
  // Highest byte first, to match the header's big-endian format.
  const auto put64 = [&](double v) {
    const std::uint64_t u = std::bit_cast<std::uint64_t>(v);
    for (int i = 7; i >= 0; --i) ply += char(u >> (8 * i) & 0xff);
  };
  // z, x, y of (0,0,0), (1,0,0), (1,1,0), (0,1,2).
  for (double v : {0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 1.0, 1.0, 2.0, 0.0, 1.0}) put64(v);
  // The flags byte stands before the list, so a reader that doesn't step over it takes the wrong
  // bytes as the list's count.
  ply += char(9);
  // The braces make a string of the two chars 0 and 4: the list's count 4 as a big-endian ushort.
  ply += std::string{0, 4};
  for (std::uint32_t i : {0u, 1u, 2u, 3u}) fixture::put32(ply, i, true);
  const Mesh mesh = read_ply(ply, "m.ply");
  // The quad 0 1 2 3 becomes 0 1 2 and 0 2 3. The last corner was written as z 2, x 0, y 1 and
  // must come back as 0, 1, 2.
  const std::vector<float> expected = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1, 2};
  EXPECT_EQ(mesh.T, expected);
}

// Gives the fault's message as text to compare. A read that succeeds gives "(no fault)", which
// holds none of the expected messages, so it fails the match; an exception of another type passes
// through and fails the test.
std::string fault_of(const std::function<void()>& read) {
  try {
    read();
  } catch (const rt::Fault& f) {
    return f.what();
  }
  return "(no fault)";
}

TEST(MeshFormats, BadInputIsAFaultNamingTheFileAndThePlace) {
  const std::string stl = fixture::binary_stl(kBox);
  std::string inf_stl = stl;
  // Past the header and three triangles, then 12 bytes of normal and 4 of x: 84 + 150 + 12 + 4 =
  // 250, the y of triangle 4's first corner. The four bytes are infinity as a little-endian float.
  for (int i = 0; i < 4; ++i) inf_stl[84 + 50 * 3 + 12 + 4 + std::size_t(i)] = "\x00\x00\x80\x7f"[i];
  std::string lying_ply = fixture::ply(kBox, Ply::little);
  // Both texts are ten characters long, so the data stays where it was and only the count lies.
  lying_ply.replace(lying_ply.find("vertex 144"), 10, "vertex 900");
  std::string short_ply = fixture::ply(kBox, Ply::ascii);
  // The + 1 keeps the newline of the last vertex line: the vertices are complete and the first
  // face is the one missing.
  short_ply.resize(short_ply.find("\n3 0 1 2") + 1);
  std::string index_ply = fixture::ply(kBox, Ply::ascii);
  // Only the last index of the first face changes. The text may grow by two characters, since
  // values in text are split at blanks.
  index_ply.replace(index_ply.find("\n3 0 1 2"), 8, "\n3 0 1 999");
  // Seven bytes off the end leave 2393 after the STL header, which is 47 whole triangles of 50
  // bytes and part of the 48th. Most messages are given only up to the part that matters, as the
  // match is on a substring.
  const struct {
    std::string name, bytes, message;
  } cases[] = {
      {"t.stl", stl.substr(0, stl.size() - 7),
       "t.stl: 見出しでは三角形が 48 個ですが、ファイルには 47 個分しかありません (三角形 48 の途中"},
      {"t.stl", stl.substr(0, 50), "t.stl: バイナリ STL の見出し (84バイト) の途中でファイルが終わっています"},
      {"t.stl", inf_stl, "t.stl: 三角形 4 (バイト位置 250) の座標が有限の数ではありません (inf)"},
      {"t.stl", "solid x\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 nan 0\n",
       "t.stl 5行目: 座標が有限の数ではありません: \"nan\""},
      {"t.stl", "solid x\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nendloop\n",
       "t.stl 6行目: 三角形の頂点は3つのはずですが 2 個です"},
      {"t.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n", "t.obj 4行目: 面の頂点番号 4 が範囲外です (頂点はここまでに 3 個)"},
      {"t.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 -4\n", "t.obj 4行目: 面の頂点番号 -4 が範囲外です"},
      {"t.obj", "v 0 0 0\nv 1 0 1e39\n", "t.obj 2行目: 座標が有限の数ではありません: \"1e39\""},
      {"t.ply", lying_ply, "t.ply: バイト位置 "},
      {"t.ply", short_ply, "要素 face の 1 番目 (ヘッダーでは 48 個): ファイルが途中で終わっています"},
      {"t.ply", index_ply, "t.ply: 面 1 の頂点番号 999 が範囲外です (頂点は 144 個、番号は 0 から)"},
      {"t.ply", "ply\nformat ascii 1.0\nelement vertex 2\nproperty float x\nproperty float y\nproperty float z\n"
                "end_header\n0 0 0\n1 1 1\n",
       "t.ply: 面がありません (頂点だけの点群です)。hullslice には三角形のメッシュが要ります"},
      {"t.ply", "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\nend_header\n0\n",
       "t.ply: PLY の頂点に x、y、z のプロパティがそろっていません"},
      {"t.ply", "ply\nformat binary_middle_endian 1.0\n", "t.ply 2行目: PLY の形式として読めません"},
      {"t.ply", "ply\nformat ascii 1.0\nelement vertex 1\n", "t.ply: PLY のヘッダーが \"end_header\" で終わっていません"},
      {"t.bin", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(40, 'x'), "t.bin: メッシュの形式がわかりません"},
  };
  for (const auto& c : cases) EXPECT_THAT(fault_of([&] { read_mesh(c.bytes, c.name); }), HasSubstr(c.message)) << c.message;
}

}  // namespace
}  // namespace hullslice
