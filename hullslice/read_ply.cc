// PLY: a header of elements and their properties, then the data as text or
// binary in either byte order. The vertex element's x, y and z (of any number
// type) are the corners; the face element's list of vertex indices (of any
// whole-number type) the polygons, cut into triangles around their first
// corner. Other elements and properties are read past.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "hullslice/mesh.h"
#include "hullslice/mesh_bytes.h"
#include "hullslice/mesh_text.h"
#include "runtime/fault.h"
#include "runtime/number_text.h"
#include "runtime/records.h"

namespace hullslice {

namespace {

// A number type the header can name. In binary, size is the bytes a value takes and sign asks for
// the two's complement step; text uses only whole and sign.
struct Type {
  std::string_view name;
  int size;
  bool whole, sign;
};

// Both families of names are listed, so "uchar" and "uint8" read alike. Properties keep pointers
// into this table.
constexpr Type kTypes[] = {
    {"char", 1, true, true},     {"uchar", 1, true, false},  {"short", 2, true, true},
    {"ushort", 2, true, false},  {"int", 4, true, true},     {"uint", 4, true, false},
    {"float", 4, false, true},   {"double", 8, false, true}, {"int8", 1, true, true},
    {"uint8", 1, true, false},   {"int16", 2, true, true},   {"uint16", 2, true, false},
    {"int32", 4, true, true},    {"uint32", 4, true, false}, {"float32", 4, false, true},
    {"float64", 8, false, true},
};

struct Property {
  std::string name;
  // The type of the single value, or of each item when the property is a list.
  const Type* type = nullptr;
  const Type* count = nullptr;  // the list's count type; none for a single value
};

struct Element {
  std::string name;
  std::uint64_t count = 0;
  // In the header's order, which is also the order of the values in the data.
  std::vector<Property> properties;
};

enum class Encoding { ascii, little, big };

// Faults on an unknown name and so never returns null; callers use the result unchecked.
const Type* type_named(std::string_view word, const TextLines& lines) {
  for (const Type& t : kTypes)
    if (t.name == word) return &t;
  lines.fail("PLY の型として読めません: " + rt::quoted_for_message(word));
}

// Where the values of the data are read from: the text's words line by line,
// or the bytes from an offset.
class Data {
 public:
  // Text faults name the line of the whole file: the data's first line is
  // the one after the header's `header_lines`.
  Data(std::string_view bytes, std::size_t start, int header_lines, Encoding encoding, const std::string& name)
      : bytes_(bytes), at_(start), encoding_(encoding), name_(name), lines_(bytes.substr(start), name, header_lines) {}

  // Starts the next element's values (its line, in text).
  void begin(const Element& e, std::uint64_t i) {
    // Set before anything can fail, because place() reads both for the message. So begin() must
    // come before value(), end() or fail().
    element_ = &e;
    index_ = i;
    if (encoding_ != Encoding::ascii) return;
    std::string_view line;
    // Blank lines between elements are skipped in text; running out of lines here means the header
    // promised more elements than there are.
    do {
      if (!lines_.next(line)) ended();
      rest_ = line;
    } while (rest_.find_first_not_of(" \t") == std::string_view::npos);
  }
  void end() {
    // Only text can tell this for each element. Binary data has no mark between elements, so bytes
    // too many show up in finish().
    if (encoding_ == Encoding::ascii && !next_word(rest_).empty())
      fail("値がプロパティの数より多くあります");
  }

  // The next value of the current element, as a double whatever its type: a double holds each
  // 32-bit whole number and each float exactly.
  double value(const Type& t) {
    if (encoding_ == Encoding::ascii) {
      const std::string_view word = next_word(rest_);
      if (word.empty()) fail("値がプロパティの数より少なくあります");
      // An unsigned type takes 0 as its least value, so "-1" for a uint is a fault; a signed one
      // lets through whatever fits a long long.
      if (t.whole) return double(whole_number(word, t.sign ? INT64_MIN : 0, lines_));
      return double(coordinate(word, lines_));
    }
    // Must come before the bytes are read. at_ moves on only after this test, so it never passes
    // the size and the subtraction can't wrap.
    if (bytes_.size() - at_ < std::size_t(t.size)) ended();
    const bool big = encoding_ == Encoding::big;
    double v = 0;
    if (!t.whole) {
      v = t.size == 4 ? double(float_at(bytes_, at_, big)) : double_at(bytes_, at_, big);
    } else {
      std::uint64_t u = unsigned_at(bytes_, at_, t.size, big);
      if (t.sign && (u >> (8 * t.size - 1)) != 0) {
        // The char byte 0xfe is 254 with its top bit set: 254 - 256 = -2. The whole types are at
        // most 4 bytes, so the shift is at most 32; an 8-byte type would shift by 64, which is
        // undefined.
        v = double(u) - double(std::uint64_t(1) << (8 * t.size));  // two's complement
      } else {
        v = double(u);
      }
    }
    at_ += std::size_t(t.size);
    return v;
  }

  // The bytes or lines left after the last element.
  void finish() {
    if (encoding_ == Encoding::ascii) {
      std::string_view line;
      while (lines_.next(line))
        if (line.find_first_not_of(" \t") != std::string_view::npos)
          lines_.fail("ヘッダーの要素の数より多くのデータがあります");
      return;
    }
    // Trailing blanks and line ends after binary data are let pass; another byte means that the
    // header and the data disagree.
    if (bytes_.substr(at_).find_first_not_of(" \t\r\n") != std::string_view::npos)
      throw rt::Fault(name_ + ": ヘッダーの要素の数より多くのデータがあります (バイト位置 " + std::to_string(at_) +
                      " から)");
  }

  [[noreturn]] void fail(std::string_view what) const {
    // Text is placed by its line, which lines_ knows; binary has no lines and is placed by its
    // byte.
    if (encoding_ == Encoding::ascii) lines_.fail(place() + std::string(what));
    throw rt::Fault(name_ + ": バイト位置 " + std::to_string(at_) + ": " + place() + std::string(what));
  }

 private:
  [[noreturn]] void ended() const { fail("ファイルが途中で終わっています"); }
  std::string place() const {
    return "要素 " + element_->name + " の " + std::to_string(index_ + 1) + " 番目 (ヘッダーでは " +
           std::to_string(element_->count) + " 個): ";
  }
  std::string_view bytes_;
  // Moves only in binary; in text the place is kept by lines_ and rest_.
  std::size_t at_;
  Encoding encoding_;
  // A reference, as in TextLines: the caller's string must outlive this object.
  const std::string& name_;
  TextLines lines_;
  // What is left of the current element's line; its single values and lists are all taken off it
  // in turn.
  std::string_view rest_;
  const Element* element_ = nullptr;
  std::uint64_t index_ = 0;
};

}  // namespace

// Reads the header, picks the vertex and face elements and the properties it needs, then reads the
// data once into V and F. Triangles are built only after that, since a file may list its faces
// before its vertices and an index can't be checked until the corners are counted.
Mesh read_ply(std::string_view bytes, const std::string& name) {
  TextLines header(bytes, name);
  std::string_view line;
  if (!header.next(line) || line != "ply") throw rt::Fault(name + ": PLY は \"ply\" の行で始まるはずです");
  Encoding encoding = Encoding::ascii;
  bool format = false, ended = false;
  std::vector<Element> elements;
  // `ended` is tested first, so no line is taken after "end_header" and header.offset() is where
  // the data begins.
  while (!ended && header.next(line)) {
    std::string_view rest = line;
    const std::string_view word = next_word(rest);
    if (word == "format") {
      const std::string_view kind = next_word(rest);
      if (kind == "ascii") {
        encoding = Encoding::ascii;
      } else if (kind == "binary_little_endian") {
        encoding = Encoding::little;
      } else if (kind == "binary_big_endian") {
        encoding = Encoding::big;
      } else {
        header.fail("PLY の形式として読めません: " + rt::quoted_for_message(kind));
      }
      format = true;
    } else if (word == "element") {
      Element e;
      e.name = std::string(next_word(rest));
      e.count = std::uint64_t(whole_number(next_word(rest), 0, header));
      elements.push_back(std::move(e));
    } else if (word == "property") {
      // A property belongs to the latest element, and back() on an empty vector is undefined.
      if (elements.empty()) header.fail("\"property\" が \"element\" より前にあります");
      Property p;
      std::string_view type = next_word(rest);
      if (type == "list") {
        p.count = type_named(next_word(rest), header);
        if (!p.count->whole) header.fail("リストの個数の型は整数のはずです");
        type = next_word(rest);
      }
      p.type = type_named(type, header);
      p.name = std::string(next_word(rest));
      elements.back().properties.push_back(std::move(p));
    } else if (word == "end_header") {
      ended = true;
    } else if (word != "comment" && word != "obj_info" && !word.empty()) {
      // An unknown line is a fault rather than passed over, since the layout of the data rests on
      // the header being understood in full.
      header.fail("PLY のヘッダーの行として読めません: " + rt::quoted_for_message(word));
    }
  }
  if (!ended) throw rt::Fault(name + ": PLY のヘッダーが \"end_header\" で終わっていません");
  if (!format) throw rt::Fault(name + ": PLY のヘッダーに \"format\" の行がありません");

  const Element* vertices = nullptr;
  const Element* faces = nullptr;
  // These pointers are taken only now that the vector has stopped growing. If a name comes twice
  // the last element is used, and the earlier one is read past.
  for (const Element& e : elements) {
    if (e.name == "vertex") vertices = &e;
    if (e.name == "face") faces = &e;
  }
  if (!vertices) throw rt::Fault(name + ": PLY のヘッダーに頂点 (element vertex) がありません");
  int xyz[3] = {-1, -1, -1};
  int list = -1;
  for (std::size_t p = 0; p < vertices->properties.size(); ++p)
    for (int k = 0; k < 3; ++k)
      if (vertices->properties[p].name == std::string(1, char('x' + k)) && !vertices->properties[p].count)
        xyz[k] = int(p);
  // Comes before the test for faces, so a file lacking both gets this message, as the tests
  // expect.
  if (xyz[0] < 0 || xyz[1] < 0 || xyz[2] < 0)
    throw rt::Fault(name + ": PLY の頂点に x、y、z のプロパティがそろっていません");
  // A point cloud is told apart here, before its data is read, so that the user learns what to do
  // with it.
  if (!faces || faces->count == 0)
    throw rt::Fault(name + ": 面がありません (頂点だけの点群です)。hullslice には三角形のメッシュが要ります: "
                           "写真測量ソフトのメッシュ化の処理でメッシュにしてから読み込んでください");
  for (std::size_t p = 0; p < faces->properties.size(); ++p) {
    const Property& prop = faces->properties[p];
    if ((prop.name == "vertex_indices" || prop.name == "vertex_index") && prop.count) list = int(p);
  }
  if (list < 0) throw rt::Fault(name + ": PLY の面に頂点番号のリスト (vertex_indices) がありません");
  // Fractions would otherwise be cut off without a word when the indices are turned into whole
  // numbers.
  if (!faces->properties[std::size_t(list)].type->whole) throw rt::Fault(name + ": PLY の面の頂点番号の型は整数のはずです");

  Mesh mesh{encoding == Encoding::ascii    ? "PLY (テキスト)"
            : encoding == Encoding::little ? "PLY (バイナリ、リトルエンディアン)"
                                           : "PLY (バイナリ、ビッグエンディアン)",
            {}};
  std::vector<float> V;
  // A quad 0 1 2 3 is kept as 4 0 1 2 3, so one flat vector holds polygons of any size.
  std::vector<std::int64_t> F;  // each face: its corner count, then its corners
  Data data(bytes, header.offset(), header.line_number(), encoding, name);
  // Elements that aren't used are read as well: a list's length is known only from its own count,
  // so there is no skipping ahead.
  for (const Element& e : elements) {
    for (std::uint64_t i = 0; i < e.count; ++i) {
      data.begin(e, i);
      for (std::size_t p = 0; p < e.properties.size(); ++p) {
        const Property& prop = e.properties[p];
        if (prop.count) {
          const double n = data.value(*prop.count);
          if (n < 0) data.fail("リストの個数が負です");
          const bool corners = &e == faces && int(p) == list;
          if (corners) {
            // Only the corner list needs three; other lists may be empty.
            if (n < 3) data.fail("面の頂点は3つ以上のはずですが " + std::to_string(std::int64_t(n)) + " 個です");
            F.push_back(std::int64_t(n));
          }
          // Nothing is reserved from n, so a false count of billions ends in a fault when the data
          // runs out, not in a huge allocation.
          for (double k = 0; k < n; ++k) {
            const double v = data.value(*prop.type);
            if (corners) F.push_back(std::int64_t(v));
          }
          continue;
        }
        const double v = data.value(*prop.type);
        if (&e == vertices && (int(p) == xyz[0] || int(p) == xyz[1] || int(p) == xyz[2])) {
          const float f = float(v);
          // Tested on the float, since that is what the mesh keeps. In text, value() has already
          // refused such a number for a floating type.
          if (!std::isfinite(f)) data.fail("座標が有限の数ではありません (" + rt::number_text(f) + ")");
          // Three floats a vertex, in the order the header lists them, which need not be x, y, z.
          V.push_back(f);
        }
      }
      data.end();
    }
  }
  data.finish();

  // The vertex element's properties come in the header's order: x, y, z as
  // listed, whatever that order is.
  int order[3] = {0, 1, 2};
  // For properties z, x, y, xyz is {1, 2, 0} and order becomes {2, 0, 1}: the axes as they lie in
  // V.
  std::sort(order, order + 3, [&](int a, int b) { return xyz[a] < xyz[b]; });
  int slot[3];
  // Turns order round, to give each axis its place in a corner. In the same example slot is {1, 2,
  // 0}, so the x of corner c is V[3 * c + 1].
  for (int k = 0; k < 3; ++k) slot[order[k]] = k;
  const std::int64_t count = std::int64_t(V.size() / 3);
  std::size_t at = 0;
  // at steps from one face's count to the next; f only numbers the faces from 1 for the message.
  for (std::uint64_t f = 1; at < F.size(); ++f) {
    const std::size_t n = std::size_t(F[at]);
    // Every index of the face is checked before one is used to reach into V.
    for (std::size_t k = 1; k <= n; ++k)
      if (F[at + k] < 0 || F[at + k] >= count)
        throw rt::Fault(name + ": 面 " + std::to_string(f) + " の頂点番号 " + std::to_string(F[at + k]) +
                        " が範囲外です (頂点は " + std::to_string(count) + " 個、番号は 0 から)");
    // A face of n corners gives n - 2 triangles. For n = 4, k = 2 takes corners 1 2 3 and k = 3
    // takes 1 3 4, which keeps the polygon's winding.
    for (std::size_t k = 2; k + 1 <= n; ++k)
      for (std::int64_t c : {F[at + 1], F[at + k], F[at + k + 1]})
        for (int axis = 0; axis < 3; ++axis) mesh.T.push_back(V[std::size_t(c) * 3 + std::size_t(slot[axis])]);
    at += n + 1;
  }
  return mesh;
}

}  // namespace hullslice
