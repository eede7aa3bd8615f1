#include "hullplot/drawing_kit.h"

#include <map>

#include "hull/svg.h"
#include "runtime/number_text.h"
#include "runtime/utf8.h"

namespace hullplot {

using svg::px;

double text_em(std::string_view text) {
  double em = 0;
  for (char32_t c : rt::decode_utf8(text)) {
    if (c >= 0x80) em += 1;
    else if (c == ' ') em += 0.35;
    else if (c == 'W' || c == 'M' || c == 'm' || c == 'w') em += 1;
    else if (c >= 'A' && c <= 'Z') em += 0.78;
    else if ((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+') em += 0.642;
    else em += 0.62;
  }
  return em;
}

Box Label::box() const {
  const double w = text_em(text) * size;
  if (turned) {
    const double y0 = anchor > 0 ? y - w : anchor < 0 ? y : y - w / 2;
    return {x - 0.75 * size, y0, x + 0.25 * size, y0 + w};
  }
  const double x0 = anchor > 0 ? x : anchor < 0 ? x - w : x - w / 2;
  return {x0, y - 0.75 * size, x0 + w, y + 0.25 * size};
}

std::string Label::svg() const {
  std::string attrs = " class=\"" + kind + "\"";
  if (size != kLabelSize) attrs += " font-size=\"" + px(size) + "\"";
  if (turned) attrs += " transform=\"rotate(-90 " + px(x) + " " + px(y) + ")\"";
  return svg::text(x, y, anchor < 0 ? "end" : anchor > 0 ? "start" : "middle", text, attrs);
}

double beside(double y) { return y + 0.36 * kLabelSize; }

std::vector<Label> keep_apart(std::vector<Label> wanted, bool along_x, double gap) {
  std::map<double, double> taken;  // kept boxes' starts to their ends, along the row
  std::vector<Label> kept;
  for (Label& l : wanted) {
    const Box b = l.box();
    const double lo = (along_x ? b.x0 : b.y0) - gap, hi = (along_x ? b.x1 : b.y1) + gap;
    auto next = taken.lower_bound(lo);
    if (next != taken.end() && next->first < hi) continue;
    if (next != taken.begin() && std::prev(next)->second > lo) continue;
    taken.emplace(lo, hi);
    kept.push_back(std::move(l));
  }
  return kept;
}

std::string number(float v) { return rt::number_text(rt::file_value(v, "線図の数値")); }

std::string group(std::string_view id, std::string_view attrs, const std::string& body) {
  return "<g id=\"" + std::string(id) + "\" " + std::string(attrs) + ">\n" + body + "</g>\n";
}

std::string stroke(std::string_view colour, double width, std::string_view more) {
  return "fill=\"none\" stroke=\"" + std::string(colour) + "\" stroke-width=\"" + px(width) + "\"" +
         (more.empty() ? "" : " ") + std::string(more);
}

}  // namespace hullplot
