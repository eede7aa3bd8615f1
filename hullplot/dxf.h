#pragma once
// A small writer of ASCII DXF drawings (AutoCAD 2007, AC1021: texts in
// UTF-8) in millimetres: layers, lines, 2-D polylines, points, texts and
// splines in model space, with the tables, blocks and objects a CAD
// program needs to open the file. Every object gets its own handle, and
// every entity its owner, so that the file passes a CAD program's audit.

#include <string>
#include <string_view>
#include <vector>

namespace dxf {

struct Point {
  double x = 0, y = 0;
};

struct Point3 {
  double x = 0, y = 0, z = 0;
};

struct Layer {
  std::string name;
  int colour = 7;  // AutoCAD colour index: 1 red, 2 yellow, 3 green, 4 cyan, 5 blue, 6 magenta, 7 black or white
};

enum class Align { kLeft, kCentre, kRight };

class Drawing {
 public:
  explicit Drawing(std::vector<Layer> layers);

  void line(std::string_view layer, Point a, Point b);
  // A 2-D polyline (open); one point gives a POINT, none nothing.
  void polyline(std::string_view layer, const std::vector<Point>& points);
  // A smooth curve in the plane as one cubic SPLINE, given as its Bézier
  // pieces joined end to end: the first piece's start, then each piece's two
  // control points and its end (3n + 1 points for n pieces). Its knots
  // repeat three times where two pieces meet, so that the spline is exactly
  // those pieces and passes through every third point. Fewer than four
  // points, or a count that is not 3n + 1, give nothing.
  void bezier_curve(std::string_view layer, const std::vector<Point>& points);
  // A polyline in space (open) through exactly these vertices, as one SPLINE
  // of degree 1: a CAD program that makes a 3-D POLYLINE a piece per segment
  // takes this as one curve. One vertex gives a POINT, none nothing.
  void polyline3(std::string_view layer, const std::vector<Point3>& points);
  // UTF-8 text on one line, `height` mm high, its baseline through `at`.
  void text(std::string_view layer, Point at, double height, std::string_view utf8, Align align = Align::kLeft);

  // The whole file, with the drawing's extents in its header and its
  // first view on them.
  std::string file() const;

 private:
  std::string handle();
  void entity(std::string_view type, std::string_view layer, std::string_view subclass);
  // A clamped SPLINE of `degree` whose control points are Bézier pieces of
  // that degree joined end to end; `planar` in the drawing's plane.
  void spline(std::string_view layer, int degree, const std::vector<Point3>& control, bool planar);
  void grow(Point p);
  void grow(Point3 p);

  std::vector<Layer> layers_;
  std::string entities_;
  unsigned next_handle_;
  Point3 low_, high_;
  bool empty_ = true;
};

// The text style of every text. LibreCAD draws a text in the stroke font
// that its style is named after and knows no font file of Windows, so the
// style carries the name of its stroke font with kana and the kanji in
// common use; the other CAD programs take the style's font file, the
// Japanese face of every Windows desktop.
inline constexpr const char* kTextStyle = "unicode";
inline constexpr const char* kTextFont = "msgothic.ttc";

// A number as DXF reads it: the shortest decimal that reads back as the
// float nearest `v`, never in exponent form.
std::string real(double v);

// UTF-8 text as a one-line TEXT holds it: control codes and invalid bytes
// as U+FFFD, and the percent sign that would start a code with the next
// one as a full-width percent sign.
std::string text_value(std::string_view utf8);

}  // namespace dxf
