#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Numbers and wrapped text for the SVG pictures.
namespace vorlith::engine::exporting {

// One decimal at most, without a trailing ".0": "12", "12.5".
std::string svg_number(double value);

// The text split into characters (UTF-8 sequences), so wrapping never splits one.
std::vector<std::string> utf8_characters(const std::string& text);

// Wraps to `width` characters in at most `max_lines` lines; an over-long word or
// the last allowed line is cut with "…".
std::vector<std::string> wrap_text(const std::string& text, std::size_t width, std::size_t max_lines);

struct Point {
  double x = 0;
  double y = 0;
};

// A smooth path through the points: cubic Bézier segments whose control points sit
// 0.45 of the horizontal distance from each end, level with it.
std::string smooth_path(const std::vector<Point>& points);

// How many characters of a font size fit a width: width / (0.55 × size), at least 1.
std::size_t characters_fitting(double width, double font_size);

}  // namespace vorlith::engine::exporting
