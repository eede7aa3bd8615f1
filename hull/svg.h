#pragma once
// What the pictures of the drawing programs share: the document around a
// picture, its fonts, its numbers and texts, and the title block along its
// bottom that names the hull.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hull/offsets_file.h"

namespace svg {

// Japanese fonts of the usual desktops (macOS, Windows, Linux) before the
// generic face, which may lack kana and kanji.
inline constexpr const char* kFonts =
    "'Hiragino Sans', 'Hiragino Kaku Gothic ProN', 'Yu Gothic', YuGothic, Meiryo, 'Noto Sans CJK JP', "
    "'Noto Sans JP', 'IPAexGothic', 'IPAGothic', sans-serif";

inline constexpr double kTitleHeight = 84;

// Coordinates to a hundredth of a pixel, without trailing zeros; one
// beyond the float range, or a NaN, is a fault (rt::file_value).
std::string px(double v);

// Outside text as SVG character data: markup characters escaped, and bytes
// that are no UTF-8 or no character to show (a Shift-JIS name, a control
// code) shown as U+FFFD, so that the picture stays well-formed.
std::string xml_text(std::string_view text);

// A tick's label: the value as the programs write numbers, in exponent
// form outside the plain range ("2e+37").
std::string tick_text(double value);

// A scale that cannot be drawn sensibly is a fault of the file named: a
// tick beyond the float range, whose label would read "inf".
void check_scale(const std::vector<double>& ticks, const std::string& file_name);

// A length to the millimetre, as a hull is measured: "3.602 m".
std::string metres(float v);

// The document's start: its size, its fonts, its title, a white background.
// `unit` ("mm") gives the size in that unit, a unit of the picture's
// coordinates being one of it; without one the size is in pixels.
std::string open(double width, double height, std::string_view title, std::string_view unit = "");

std::string line(double x1, double y1, double x2, double y2);

// `content` is SVG character data already; `attrs` goes into the tag as it is.
std::string text(double x, double y, std::string_view anchor, std::string_view content,
                 std::string_view attrs = "");

// The name the offsets file carries, escaped, with the name of the file that
// was read beside it when the two differ; each its own name, without folders
// (hull::own_name).
std::string hull_name(const hull::Offsets& off, const std::string& file_name);

// "Loa … · Lpp … · B … · D …", to the millimetre; "Loa = Lpp …" when the
// two lengths are one.
std::string dimensions(const hull::Offsets& off);

// The draught the file gives: none where it holds the depth, as the
// converter writes it when no draught was measured.
std::optional<float> file_draught(const hull::Offsets& off);

// The framed block, kTitleHeight high from `top`, across a picture `width`
// wide: `title` in bold over the lines `first` and `second`, all SVG
// character data already.
std::string title_block(double width, double top, std::string_view title, std::string_view first,
                        std::string_view second);

}  // namespace svg
