#include "hullplot/dxf.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <utility>

#include "runtime/number_text.h"
#include "runtime/utf8.h"

namespace dxf {

namespace {

// The fixed handles of the file's frame; entities take theirs from kFirst on.
enum Handle : unsigned {
  kVportTable = 1,
  kVport,
  kLtypeTable,
  kByBlock,
  kByLayer,
  kContinuous,
  kLayerTable,
  kStyleTable,
  kStandardStyle,
  kTextStyleRecord,
  kViewTable,
  kUcsTable,
  kAppidTable,
  kAcad,
  kDimstyleTable,
  kStandardDimstyle,
  kBlockRecordTable,
  kModelSpace,
  kPaperSpace,
  kModelBlock,
  kModelBlockEnd,
  kPaperBlock,
  kPaperBlockEnd,
  kRootDictionary,
  kGroupDictionary,
  kFirstLayer,  // layer 0, then one for each layer; entities after them
};

std::string hex(unsigned h) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%X", h);
  return buf;
}

// Group code and value, each on its own line.
void tag(std::string& out, int code, std::string_view value) {
  out += std::to_string(code);
  out += '\n';
  out += value;
  out += '\n';
}
void tag(std::string& out, int code, double value) { tag(out, code, real(value)); }
void tag(std::string& out, int code, int value) { tag(out, code, std::to_string(value)); }
void tag_handle(std::string& out, int code, unsigned h) { tag(out, code, hex(h)); }

void point(std::string& out, int code, double x, double y) {
  tag(out, code, x);
  tag(out, code + 10, y);
}
void point(std::string& out, int code, double x, double y, double z) {
  point(out, code, x, y);
  tag(out, code + 20, z);
}

void section_start(std::string& out, std::string_view name) {
  tag(out, 0, "SECTION");
  tag(out, 2, name);
}

// A header variable and its value.
template <class Value>
void variable(std::string& out, std::string_view name, int code, Value value) {
  tag(out, 9, name);
  tag(out, code, value);
}

void table_start(std::string& out, std::string_view name, unsigned h, int count) {
  tag(out, 0, "TABLE");
  tag(out, 2, name);
  tag_handle(out, 5, h);
  tag(out, 330, "0");
  tag(out, 100, "AcDbSymbolTable");
  tag(out, 70, count);
}

void record_start(std::string& out, std::string_view type, unsigned h, unsigned table, std::string_view subclass,
                  int handle_code = 5) {
  tag(out, 0, type);
  tag_handle(out, handle_code, h);
  tag_handle(out, 330, table);
  tag(out, 100, "AcDbSymbolTableRecord");
  tag(out, 100, subclass);
}

void linetype(std::string& out, unsigned h, std::string_view name, std::string_view description) {
  record_start(out, "LTYPE", h, kLtypeTable, "AcDbLinetypeTableRecord");
  tag(out, 2, name);
  tag(out, 70, 0);
  tag(out, 3, description);
  tag(out, 72, 65);
  tag(out, 73, 0);
  tag(out, 40, 0.0);
}

// The tags that start an entity: its type, its handle, its owner and its
// layer, in paper space when `paper`.
void entity_start(std::string& out, std::string_view type, const std::string& handle, const std::string& owner,
                  std::string_view layer, bool paper = false) {
  tag(out, 0, type);
  tag(out, 5, handle);
  tag(out, 330, owner);
  tag(out, 100, "AcDbEntity");
  if (paper) tag(out, 67, 1);
  tag(out, 8, layer);
}

void block(std::string& out, unsigned begin, unsigned end, unsigned record, std::string_view name, bool paper) {
  entity_start(out, "BLOCK", hex(begin), hex(record), "0", paper);
  tag(out, 100, "AcDbBlockBegin");
  tag(out, 2, name);
  tag(out, 70, 0);
  point(out, 10, 0, 0, 0);
  tag(out, 3, name);
  tag(out, 1, "");
  entity_start(out, "ENDBLK", hex(end), hex(record), "0", paper);
  tag(out, 100, "AcDbBlockEnd");
}

}  // namespace

std::string real(double v) {
  const float f = rt::file_value(v, "CAD 用の線図 (DXF) の数値");
  if (f == 0) return "0.0";
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::fixed);
  std::string out(buf, res.ptr);
  // A DXF real has a point, so that no reader takes it for an integer.
  if (out.find('.') == std::string::npos) out += ".0";
  return out;
}

std::string text_value(std::string_view utf8) {
  std::string out;
  const std::vector<char32_t> chars = rt::decode_utf8(utf8);
  for (size_t i = 0; i < chars.size(); ++i) {
    char32_t c = chars[i];
    if (c < 0x20 || c == 0x7f) c = 0xFFFD;
    // "%%" starts a code of its own (%%d is a degree sign).
    if (c == '%' && i + 1 < chars.size() && chars[i + 1] == '%') c = U'\uFF05';
    out += rt::encode_utf8(c);
  }
  return out;
}

Drawing::Drawing(std::vector<Layer> layers)
    : layers_(std::move(layers)), next_handle_(kFirstLayer + 1 + unsigned(layers_.size())) {}

std::string Drawing::handle() { return hex(next_handle_++); }

void Drawing::entity(std::string_view type, std::string_view layer, std::string_view subclass) {
  entity_start(entities_, type, handle(), hex(kModelSpace), layer);
  tag(entities_, 100, subclass);
}

void Drawing::grow(Point p) { grow(Point3{p.x, p.y, 0}); }

void Drawing::grow(Point3 p) {
  if (empty_) {
    low_ = high_ = p;
    empty_ = false;
    return;
  }
  low_ = {std::min(low_.x, p.x), std::min(low_.y, p.y), std::min(low_.z, p.z)};
  high_ = {std::max(high_.x, p.x), std::max(high_.y, p.y), std::max(high_.z, p.z)};
}

void Drawing::line(std::string_view layer, Point a, Point b) {
  entity("LINE", layer, "AcDbLine");
  point(entities_, 10, a.x, a.y, 0);
  point(entities_, 11, b.x, b.y, 0);
  grow(a);
  grow(b);
}

void Drawing::polyline(std::string_view layer, const std::vector<Point>& points) {
  if (points.empty()) return;
  if (points.size() == 1) {
    entity("POINT", layer, "AcDbPoint");
    point(entities_, 10, points[0].x, points[0].y, 0);
    grow(points[0]);
    return;
  }
  entity("LWPOLYLINE", layer, "AcDbPolyline");
  tag(entities_, 90, int(points.size()));
  tag(entities_, 70, 0);
  for (const Point& p : points) {
    point(entities_, 10, p.x, p.y);
    grow(p);
  }
}

void Drawing::spline(std::string_view layer, int degree, const std::vector<Point3>& control, bool planar) {
  const int pieces = int(control.size() - 1) / degree;
  entity("SPLINE", layer, "AcDbSpline");
  if (planar) {
    point(entities_, 210, 0, 0, 1);
    tag(entities_, 70, 8);  // planar
  } else {
    tag(entities_, 70, 0);
  }
  tag(entities_, 71, degree);
  tag(entities_, 72, (pieces + 1) * degree + 2);
  tag(entities_, 73, int(control.size()));
  tag(entities_, 74, 0);
  tag(entities_, 42, 0.0000001);
  tag(entities_, 43, 0.0000001);
  // Clamped at both ends; each joint `degree` times, so that the curve
  // passes through it and each piece is the Bézier of its points.
  for (int k = 0; k <= pieces; ++k)
    for (int r = 0; r < (k == 0 || k == pieces ? degree + 1 : degree); ++r) tag(entities_, 40, double(k));
  for (const Point3& p : control) {
    point(entities_, 10, p.x, p.y, p.z);
    grow(p);
  }
}

void Drawing::bezier_curve(std::string_view layer, const std::vector<Point>& points) {
  if (points.size() < 4 || (points.size() - 1) % 3 != 0) return;
  std::vector<Point3> control;
  for (const Point& p : points) control.push_back({p.x, p.y, 0});
  spline(layer, 3, control, true);
}

void Drawing::polyline3(std::string_view layer, const std::vector<Point3>& points) {
  if (points.empty()) return;
  if (points.size() == 1) {
    entity("POINT", layer, "AcDbPoint");
    point(entities_, 10, points[0].x, points[0].y, points[0].z);
    grow(points[0]);
    return;
  }
  spline(layer, 1, points, false);
}

void Drawing::text(std::string_view layer, Point at, double height, std::string_view utf8, Align align) {
  entity("TEXT", layer, "AcDbText");
  point(entities_, 10, at.x, at.y, 0);
  tag(entities_, 40, height);
  tag(entities_, 1, text_value(utf8));
  tag(entities_, 7, kTextStyle);
  if (align != Align::kLeft) {
    tag(entities_, 72, align == Align::kCentre ? 1 : 2);
    point(entities_, 11, at.x, at.y, 0);
  }
  tag(entities_, 100, "AcDbText");
  grow(at);
}

std::string Drawing::file() const {
  const Point3 low = empty_ ? Point3{} : low_, high = empty_ ? Point3{} : high_;
  std::string out;

  section_start(out, "HEADER");
  variable(out, "$ACADVER", 1, "AC1021");
  variable(out, "$DWGCODEPAGE", 3, "ANSI_1252");
  tag(out, 9, "$INSBASE");
  point(out, 10, 0, 0, 0);
  tag(out, 9, "$EXTMIN");
  point(out, 10, low.x, low.y, low.z);
  tag(out, 9, "$EXTMAX");
  point(out, 10, high.x, high.y, high.z);
  variable(out, "$LUNITS", 70, 2);       // decimal
  variable(out, "$INSUNITS", 70, 4);     // millimetres
  variable(out, "$MEASUREMENT", 70, 1);  // metric
  variable(out, "$TEXTSTYLE", 7, kTextStyle);
  variable(out, "$HANDSEED", 5, hex(next_handle_));
  tag(out, 0, "ENDSEC");

  section_start(out, "CLASSES");
  tag(out, 0, "ENDSEC");

  section_start(out, "TABLES");

  // The first view shows the whole drawing, with a margin.
  const double width = std::max(high.x - low.x, 1.0), height = std::max(high.y - low.y, 1.0);
  table_start(out, "VPORT", kVportTable, 1);
  record_start(out, "VPORT", kVport, kVportTable, "AcDbViewportTableRecord");
  tag(out, 2, "*ACTIVE");
  tag(out, 70, 0);
  point(out, 10, 0, 0);
  point(out, 11, 1, 1);
  point(out, 12, (low.x + high.x) / 2, (low.y + high.y) / 2);
  point(out, 13, 0, 0);
  point(out, 14, 10, 10);
  point(out, 15, 10, 10);
  point(out, 16, 0, 0, 1);
  point(out, 17, 0, 0, 0);
  tag(out, 40, std::max(height, width / 1.5) * 1.1);
  tag(out, 41, 1.5);
  tag(out, 42, 50.0);
  tag(out, 0, "ENDTAB");

  table_start(out, "LTYPE", kLtypeTable, 3);
  linetype(out, kByBlock, "ByBlock", "");
  linetype(out, kByLayer, "ByLayer", "");
  linetype(out, kContinuous, "Continuous", "Solid line");
  tag(out, 0, "ENDTAB");

  table_start(out, "LAYER", kLayerTable, int(layers_.size()) + 1);
  std::vector<Layer> all = {{"0", 7}};
  all.insert(all.end(), layers_.begin(), layers_.end());
  for (size_t i = 0; i < all.size(); ++i) {
    record_start(out, "LAYER", kFirstLayer + unsigned(i), kLayerTable, "AcDbLayerTableRecord");
    tag(out, 2, all[i].name);
    tag(out, 70, 0);
    tag(out, 62, all[i].colour);
    tag(out, 6, "Continuous");
    tag(out, 370, -3);
  }
  tag(out, 0, "ENDTAB");

  // Standard, which a CAD program expects, and the style of the texts.
  table_start(out, "STYLE", kStyleTable, 2);
  for (auto [h, name] : {std::pair<unsigned, const char*>{kStandardStyle, "Standard"}, {kTextStyleRecord, kTextStyle}}) {
    record_start(out, "STYLE", h, kStyleTable, "AcDbTextStyleTableRecord");
    tag(out, 2, name);
    tag(out, 70, 0);
    tag(out, 40, 0.0);
    tag(out, 41, 1.0);
    tag(out, 50, 0.0);
    tag(out, 71, 0);
    tag(out, 42, 2.5);
    tag(out, 3, kTextFont);
    tag(out, 4, "");
  }
  tag(out, 0, "ENDTAB");

  table_start(out, "VIEW", kViewTable, 0);
  tag(out, 0, "ENDTAB");
  table_start(out, "UCS", kUcsTable, 0);
  tag(out, 0, "ENDTAB");

  table_start(out, "APPID", kAppidTable, 1);
  record_start(out, "APPID", kAcad, kAppidTable, "AcDbRegAppTableRecord");
  tag(out, 2, "ACAD");
  tag(out, 70, 0);
  tag(out, 0, "ENDTAB");

  table_start(out, "DIMSTYLE", kDimstyleTable, 1);
  tag(out, 100, "AcDbDimStyleTable");
  tag(out, 71, 0);
  record_start(out, "DIMSTYLE", kStandardDimstyle, kDimstyleTable, "AcDbDimStyleTableRecord", 105);
  tag(out, 2, "Standard");
  tag(out, 70, 0);
  tag(out, 0, "ENDTAB");

  table_start(out, "BLOCK_RECORD", kBlockRecordTable, 2);
  record_start(out, "BLOCK_RECORD", kModelSpace, kBlockRecordTable, "AcDbBlockTableRecord");
  tag(out, 2, "*Model_Space");
  record_start(out, "BLOCK_RECORD", kPaperSpace, kBlockRecordTable, "AcDbBlockTableRecord");
  tag(out, 2, "*Paper_Space");
  tag(out, 0, "ENDTAB");
  tag(out, 0, "ENDSEC");

  section_start(out, "BLOCKS");
  block(out, kModelBlock, kModelBlockEnd, kModelSpace, "*Model_Space", false);
  block(out, kPaperBlock, kPaperBlockEnd, kPaperSpace, "*Paper_Space", true);
  tag(out, 0, "ENDSEC");

  section_start(out, "ENTITIES");
  out += entities_;
  tag(out, 0, "ENDSEC");

  section_start(out, "OBJECTS");
  tag(out, 0, "DICTIONARY");
  tag_handle(out, 5, kRootDictionary);
  tag(out, 330, "0");
  tag(out, 100, "AcDbDictionary");
  tag(out, 281, 1);
  tag(out, 3, "ACAD_GROUP");
  tag_handle(out, 350, kGroupDictionary);
  tag(out, 0, "DICTIONARY");
  tag_handle(out, 5, kGroupDictionary);
  tag_handle(out, 330, kRootDictionary);
  tag(out, 100, "AcDbDictionary");
  tag(out, 281, 1);
  tag(out, 0, "ENDSEC");
  tag(out, 0, "EOF");
  return out;
}

}  // namespace dxf
