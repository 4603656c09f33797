/*
 * Formatting helpers for the SVG pictures. They print numbers with at most one decimal, split text
 * into UTF-8 characters and word-wrap it greedily with an ellipsis. They also build smooth cubic
 * paths through curve points and estimate how many characters fit a given width.
 */
#include "engine/export/plan/svg_text.h"

#include <algorithm>
#include <cstdio>

#include "engine/common/utf8.h"
#include "engine/export/text_util.h"

namespace vorlith::engine::exporting {

std::string svg_number(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", value);
  std::string text = buffer;
  // Drops the '.0' so whole values print bare. A tiny negative such as -0.04 rounds to '-0.0',
  // becomes '-0', and is then made '0'.
  if (text.ends_with(".0")) text.resize(text.size() - 2);
  if (text == "-0") text = "0";
  return text;
}

std::vector<std::string> utf8_characters(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    char32_t code_point = 0;
    // Taking at least one byte guarantees progress even when utf8_sequence reports a zero length.
    const std::size_t length = std::max<std::size_t>(utf8_sequence(text, i, code_point), 1);
    out.push_back(text.substr(i, length));
    i += length;
  }
  return out;
}

std::vector<std::string> wrap_text(const std::string& text, std::size_t width, std::size_t max_lines) {
  std::vector<std::string> lines;
  if (max_lines == 0) return lines;
  std::vector<std::string> words;
  std::string word;
  // The appended space flushes the last word. Only ASCII whitespace bytes split words, and those
  // never occur inside a multi-byte UTF-8 sequence.
  for (char c : text + " ") {
    if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  const auto cut = [&](const std::string& s) {
    auto chars = utf8_characters(s);
    if (chars.size() <= width) return s;
    // Keeps width - 1 characters and adds the ellipsis, so the result is exactly width characters
    // long; for width 0 or 1 the result is just '…'.
    chars.resize(width > 1 ? width - 1 : 0);
    return join(chars, "") + "…";
  };
  std::string line;
  for (std::size_t k = 0; k < words.size(); ++k) {
    const std::string candidate = line.empty() ? words[k] : line + " " + words[k];
    if (utf8_characters(candidate).size() <= width) {
      line = candidate;
      continue;
    }
    if (!line.empty()) lines.push_back(line);
    line = cut(words[k]);
    // When the new line is the last one allowed, all remaining words are joined onto it and cut
    // once. For example, with width 10 and two lines, 'alpha beta gamma delta' keeps 'alpha beta',
    // then 'gamma delta' is cut to 'gamma del…'.
    if (lines.size() + 1 == max_lines) {
      std::string rest = line;
      for (std::size_t r = k + 1; r < words.size(); ++r) rest += " " + words[r];
      lines.push_back(cut(rest));
      return lines;
    }
  }
  if (!line.empty() && lines.size() < max_lines) lines.push_back(line);
  return lines;
}

std::string smooth_path(const std::vector<Point>& points) {
  std::string path;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point& p = points[i];
    if (i == 0) {
      path = "M" + svg_number(p.x) + "," + svg_number(p.y);
      continue;
    }
    const Point& previous = points[i - 1];
    // Both control points are level with their end points, so each segment leaves and arrives
    // horizontally and never goes above or below its two y values.
    const double control = 0.45 * (p.x - previous.x);
    path += " C" + svg_number(previous.x + control) + "," + svg_number(previous.y) + " " + svg_number(p.x - control) +
            "," + svg_number(p.y) + " " + svg_number(p.x) + "," + svg_number(p.y);
  }
  return path;
}

std::size_t characters_fitting(double width, double font_size) {
  const double fitting = width / (0.55 * font_size);
  // 0.55 × font size is the assumed average glyph width, so 110.4 / (0.55 × 11) = 18.2 gives 18.
  return fitting < 1 ? 1 : static_cast<std::size_t>(fitting);
}

}  // namespace vorlith::engine::exporting
