#include "hull/svg.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "hull/offsets_input.h"
#include "runtime/fault.h"
#include "runtime/number_text.h"
#include "runtime/utf8.h"

namespace svg {

namespace {

// Characters an SVG text can show: XML's characters less the control codes.
bool shown(char32_t c) {
  return (c >= 0x20 && c < 0x7F) || (c > 0x9F && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

}  // namespace

std::string px(double v) {
  // A picture's viewer holds its coordinates as floats.
  rt::file_value(v, "図の座標");
  char buf[400];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
  std::string s(buf, res.ptr);
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

std::string xml_text(std::string_view text) {
  std::string out;
  for (char32_t c : rt::decode_utf8(text)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += rt::encode_utf8(shown(c) ? c : 0xFFFD);
    }
  }
  return out;
}

std::string tick_text(double value) { return rt::number_text(float(value)); }

void check_scale(const std::vector<double>& ticks, const std::string& file_name) {
  for (double v : ticks)
    if (!std::isfinite(float(v)))
      throw rt::Fault(file_name + ": 目盛が単精度の数の範囲 (絶対値 " +
                      rt::number_text(std::numeric_limits<float>::max()) + " まで) を超えるため、図を描けません");
}

std::string metres(float v) { return rt::number_text(float(std::round(double(v) * 1000) / 1000)) + " m"; }

std::string open(double width, double height, std::string_view title, std::string_view unit) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + px(width) + std::string(unit) + "\" height=\"" +
         px(height) + std::string(unit) +
         "\" viewBox=\"0 0 " + px(width) + " " + px(height) + "\" font-family=\"" + kFonts + "\">\n";
  out += "<title>" + std::string(title) + "</title>\n";
  out += "<rect id=\"background\" width=\"" + px(width) + "\" height=\"" + px(height) + "\" fill=\"#ffffff\"/>\n";
  return out;
}

std::string line(double x1, double y1, double x2, double y2) {
  return "<line x1=\"" + px(x1) + "\" y1=\"" + px(y1) + "\" x2=\"" + px(x2) + "\" y2=\"" + px(y2) + "\"/>\n";
}

std::string text(double x, double y, std::string_view anchor, std::string_view content, std::string_view attrs) {
  return "<text x=\"" + px(x) + "\" y=\"" + px(y) + "\" text-anchor=\"" + std::string(anchor) + "\"" +
         std::string(attrs) + ">" + std::string(content) + "</text>\n";
}

std::string hull_name(const hull::Offsets& off, const std::string& file_name) {
  const std::string carried = hull::own_name(off.SFN), read = hull::own_name(file_name);
  std::string name = xml_text(carried);
  if (carried != read) name += " （ファイル " + xml_text(read) + "）";
  return name;
}

std::string dimensions(const hull::Offsets& off) {
  const std::string lengths =
      off.LALL == off.LPP ? "Loa = Lpp " + metres(off.LPP) : "Loa " + metres(off.LALL) + " · Lpp " + metres(off.LPP);
  return lengths + " · B " + metres(off.BRTH) + " · D " + metres(off.DPTH);
}

std::optional<float> file_draught(const hull::Offsets& off) {
  if (off.DRAFT == off.DPTH) return std::nullopt;
  return off.DRAFT;
}

std::string title_block(double width, double top, std::string_view title, std::string_view first,
                        std::string_view second) {
  std::string out = "<g id=\"title-block\">\n";
  out += "<rect x=\"10\" y=\"" + px(top) + "\" width=\"" + px(width - 20) + "\" height=\"" + px(kTitleHeight) +
         "\" fill=\"none\" stroke=\"#000000\"/>\n";
  out += "<text x=\"22\" y=\"" + px(top + 26) + "\" font-size=\"16\" font-weight=\"bold\">" + std::string(title) +
         "</text>\n";
  out += "<text x=\"22\" y=\"" + px(top + 50) + "\" font-size=\"13\">" + std::string(first) + "</text>\n";
  out += "<text x=\"22\" y=\"" + px(top + 72) + "\" font-size=\"13\">" + std::string(second) + "</text>\n";
  return out + "</g>\n";
}

}  // namespace svg
