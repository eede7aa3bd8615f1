#include "hullplot/offsets_sheet.h"

#include <algorithm>
#include <set>

#include "hull/offsets_input.h"
#include "hull/svg.h"
#include "runtime/number_text.h"
#include "runtime/utf8.h"

namespace hullplot {

namespace {

using svg::px;

constexpr double kMargin = 10;       // round the sheet, mm
constexpr double kTitleHeight = 24;  // the title box along the bottom
constexpr double kLabelWidth = 24;   // the rows' labels
constexpr double kBlockGap = 4;      // between blocks of columns
constexpr double kFont = 2.5;        // the cells' text at its largest, mm
constexpr double kEm = 0.6;          // a digit's width in em, in the fonts of the kit

const char* const kNone = "—";

std::string joined(const std::vector<Crossing>& all, size_t level) {
  std::string out, last;
  for (const Crossing& c : all) {
    if (c.level != level) continue;
    const std::string here = mm_text(c.offset_m);
    // The two ends of a stretch along the level a hair apart (points
    // measured twice) read as one.
    if (here == last) continue;
    if (!out.empty()) out += "/";
    out += here;
    last = here;
  }
  return out.empty() ? kNone : out;
}

}  // namespace

size_t first_waterline(const Lines& lines) {
  const size_t count = lines.levels.waterlines.size();
  std::vector<std::set<size_t>> crossed(count);
  for (const SectionLines& sl : lines.sections)
    for (const Crossing& c : sl.waterlines) crossed[c.level].insert(sl.section);
  for (size_t k = 0; k < count; ++k)
    if (crossed[k].size() >= 2) return k;
  return 0;
}

std::vector<std::vector<std::string>> offsets_cells(const Lines& lines) {
  const Levels& lv = lines.levels;
  std::vector<std::vector<std::string>> rows;
  auto row = [&](std::string label, auto cell) {
    std::vector<std::string> r = {std::move(label)};
    for (size_t i : lines.by_station) r.push_back(cell(lines.sections[i]));
    rows.push_back(std::move(r));
  };
  auto point = [](const std::optional<Point2>& p, float Point2::*value) {
    return p ? mm_text((*p).*value) : std::string(kNone);
  };
  row("St.", [](const SectionLines& sl) { return station_text(sl.station); });
  row("x", [](const SectionLines& sl) { return mm_text(float(sl.x)); });
  for (size_t k = lv.waterlines.size(); k-- > first_waterline(lines);)  // the highest first, as the body plan stands
    row((lv.design_waterline == k ? "DWL " : "WL ") + mm_text(lv.waterlines[k]),
        [k](const SectionLines& sl) { return joined(sl.waterlines, k); });
  row("キール高さ", [&](const SectionLines& sl) { return point(sl.keel, &Point2::height); });
  for (size_t k = 0; k < lv.buttocks.size(); ++k)
    row("BL " + mm_text(lv.buttocks[k]), [k](const SectionLines& sl) { return joined(sl.buttocks, k); });
  row("舷端高さ", [&](const SectionLines& sl) { return point(sl.sheer, &Point2::height); });
  row("舷端半幅", [&](const SectionLines& sl) { return point(sl.sheer, &Point2::half_breadth); });
  return rows;
}

std::string offsets_sheet_svg(const hull::Offsets& off, const Lines& lines, const Sheet& sheet, const std::string& file_name) {
  const std::vector<std::vector<std::string>> cells = offsets_cells(lines);
  const size_t columns = lines.sections.size(), rows = cells.size();
  const size_t waterlines = lines.levels.waterlines.size() - first_waterline(lines);
  const size_t buttocks = lines.levels.buttocks.size();
  const double W = sheet.width_mm, H = sheet.height_mm;
  const double table_width = W - 2 * kMargin - kLabelWidth;
  const double table_height = H - 2 * kMargin - kTitleHeight - kBlockGap;

  // The widest cell sets the narrowest column; the columns that fit across
  // make a block, and the blocks stand one under another.
  int widest = 1;
  for (const auto& r : cells)
    for (size_t c = 1; c < r.size(); ++c) widest = std::max(widest, rt::text_columns(r[c]));
  double font = kFont;
  size_t blocks = 1, per_block = std::max<size_t>(columns, 1);
  double row_height = 0, column_width = 0;
  for (;;) {
    const double narrowest = widest * kEm * font + 1.5;
    const size_t fit = std::max<size_t>(1, size_t(table_width / narrowest));
    blocks = std::max<size_t>(1, (columns + fit - 1) / fit);
    per_block = std::max<size_t>(1, (columns + blocks - 1) / blocks);
    row_height = std::min(font * 2, (table_height - double(blocks - 1) * kBlockGap) / double(blocks * rows));
    column_width = std::min(table_width / double(per_block), narrowest * 2.5);
    if (row_height >= font * 1.4 || font < 0.5) break;
    font *= 0.9;
  }

  std::string out = svg::open(W, H, "船体寸法表 " + svg::xml_text(hull::own_name(off.SFN)), "mm");
  out += "<rect x=\"" + px(kMargin / 2) + "\" y=\"" + px(kMargin / 2) + "\" width=\"" + px(W - kMargin) +
         "\" height=\"" + px(H - kMargin) + "\" fill=\"none\" stroke=\"#000000\" stroke-width=\"0.5\"/>\n";

  const std::string size = " font-size=\"" + px(font) + "\"";
  for (size_t b = 0; b < blocks; ++b) {
    const size_t first = b * per_block, last = std::min(columns, first + per_block);
    const double top = kMargin + double(b) * (double(rows) * row_height + kBlockGap);
    const double right = kMargin + kLabelWidth + double(last - first) * column_width;
    const double bottom = top + double(rows) * row_height;
    auto baseline = [&](size_t r) { return top + (double(r) + 0.72) * row_height; };

    out += "<g id=\"block-" + std::to_string(b + 1) + "\" stroke=\"#000000\" stroke-width=\"0.18\">\n";
    for (size_t r = 0; r <= rows; ++r) {
      // Heavier rules under the headers, round the keel's row under the
      // waterlines, and above the sheer rows.
      const bool heavy = r == 0 || r == 2 || r == 2 + waterlines || r == 3 + waterlines ||
                         r == 3 + waterlines + buttocks || r == rows;
      const double y = top + double(r) * row_height;
      out += "<line x1=\"" + px(kMargin) + "\" y1=\"" + px(y) + "\" x2=\"" + px(right) + "\" y2=\"" + px(y) + "\"" +
             (heavy ? " stroke-width=\"0.35\"" : "") + "/>\n";
    }
    for (size_t c = 0; c <= last - first; ++c) {
      const double x = kMargin + kLabelWidth + double(c) * column_width;
      out += svg::line(x, top, x, bottom);
    }
    out += svg::line(kMargin, top, kMargin, bottom);
    out += "</g>\n";

    out += "<g id=\"labels-" + std::to_string(b + 1) + "\"" + size + ">\n";
    for (size_t r = 0; r < rows; ++r) out += svg::text(kMargin + 1, baseline(r), "start", svg::xml_text(cells[r][0]));
    out += "</g>\n";
    for (size_t c = first; c < last; ++c) {
      const size_t section = lines.sections[lines.by_station[c]].section;
      const double middle = kMargin + kLabelWidth + (double(c - first) + 0.5) * column_width;
      out += "<g id=\"section-" + std::to_string(section + 1) + "\"" + size + ">\n";
      for (size_t r = 0; r < rows; ++r)
        out += svg::text(middle, baseline(r), "middle", svg::xml_text(cells[r][c + 1]), r == 0 ? " font-weight=\"bold\"" : "");
      out += "</g>\n";
    }
  }

  // The title box.
  const Levels& lv = lines.levels;
  const double t = H - kMargin - kTitleHeight;
  out += "<g id=\"title-block\">\n";
  out += "<rect x=\"" + px(kMargin) + "\" y=\"" + px(t) + "\" width=\"" + px(W - 2 * kMargin) + "\" height=\"" +
         px(kTitleHeight) + "\" fill=\"none\" stroke=\"#000000\" stroke-width=\"0.35\"/>\n";
  out += svg::text(kMargin + 4, t + 8, "start", "船体寸法表  " + svg::hull_name(off, file_name),
                   " font-size=\"5\" font-weight=\"bold\"");
  out += svg::text(kMargin + 4, t + 15, "start",
                   "単位 mm · 高さは基線 (最も低い点) から、半幅は中心線から · Lpp " + mm_text(off.LPP) + " · B " +
                       mm_text(off.BRTH) + " · D " + mm_text(off.DPTH),
                   " font-size=\"3.2\"");
  out += svg::text(kMargin + 4, t + 21, "start",
                   "水線間隔 " + rt::number_text(lv.waterline_spacing_mm) + " · バトック間隔 " +
                       rt::number_text(lv.buttock_spacing_mm) +
                       (lv.design_waterline ? " · 計画喫水 " + mm_text(lv.waterlines[*lv.design_waterline]) : "") +
                       " · 断面 " + std::to_string(columns) + " · 交わる点のない欄は " + kNone + "、" +
                       "二度交わる線は「/」で周長の順に · 用紙 " + std::string(sheet.name),
                   " font-size=\"3.2\"");
  out += "</g>\n";
  return out + "</svg>\n";
}

}  // namespace hullplot
