// The wave picture of a board: one card box per slot above a band with the speed,
// weight and tension curves.
#include "engine/export/plan/plan_exports.h"
#include "engine/export/plan/svg_text.h"
#include "engine/export/text_util.h"

namespace vorlith::engine::exporting {

namespace {

// Each slot is 200 wide, with its card box inset 3 on each side to 194 wide. The curve band starts
// at 188 and is 140 tall, inside a picture 344 tall.
constexpr double kSlot = 200;
constexpr double kBandTop = 188;
constexpr double kBandHeight = 140;

std::string number(double value) { return svg_number(value); }

std::vector<std::string> wrap(const std::string& text, std::size_t width, std::size_t max_lines) {
  return wrap_text(text, width, max_lines);
}

double speed_y(const std::optional<CardDescriptor>& card, bool& set) {
  set = card && !card->pacing.empty();
  if (!set) return 70;
  return card->pacing == "Acceleration" ? 20 : card->pacing == "Deceleration" ? 120 : 70;
}
double weight_y(const std::optional<CardDescriptor>& card, bool& set) {
  set = card && !card->weight.empty();
  if (!set) return 70;
  return card->weight == "High" ? 20 : card->weight == "Low" ? 120 : 70;
}
// Tension 1 or 2 maps to low, 3 to middle, and 4 or more to high.
double tension_y(const std::optional<CardDescriptor>& card, bool& set) {
  set = card && card->tension > 0;
  if (!set) return 70;
  return card->tension <= 2 ? 120 : card->tension == 3 ? 70 : 20;
}

std::string curve(const std::vector<double>& ys, double top) {
  std::vector<Point> points;
  // Points sit at each slot's centre, so slot i is at 200 i + 100.
  for (std::size_t i = 0; i < ys.size(); ++i) points.push_back({i * kSlot + kSlot / 2, top + ys[i]});
  return smooth_path(points);
}

}  // namespace

std::string wave_svg(const BoardRows& board) {
  // The width grows with the slot count, and nothing wraps into rows.
  const std::size_t n = board.rows.size();
  const double width = n * kSlot;
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                    number(width) + "\" height=\"344\" viewBox=\"0 0 " + number(width) +
                    " 344\" font-family=\"Georgia, serif\">\n<rect width=\"100%\" height=\"100%\" fill=\"#f0f2f6\"/>\n";
  std::vector<double> speed, weight, tension;
  std::string dots;
  for (const auto& row : board.rows) {
    const double x = row.index * kSlot + 3;
    // Numbers are one-based and padded, so index 8 shows '09' and index 9 shows '10'.
    const std::string number_text = (row.index < 9 ? "0" : "") + std::to_string(row.index + 1);
    if (row.card) {
      // An empty lens colour falls back to the default grey for the top strip.
      const std::string lens = row.card->lens_color.empty() ? "#94a3b8" : row.card->lens_color;
      svg += "<rect x=\"" + number(x) +
             "\" y=\"20\" width=\"194\" height=\"160\" rx=\"6\" fill=\"#ffffff\" "
             "stroke=\"#d4d8e0\"/>\n<rect x=\"" +
             number(x) + "\" y=\"20\" width=\"194\" height=\"4\" fill=\"" + lens + "\"/>\n";
    } else {
      svg += "<rect x=\"" + number(x) +
             "\" y=\"20\" width=\"194\" height=\"160\" rx=\"6\" fill=\"none\" "
             "stroke=\"#b0b6c2\" stroke-dasharray=\"4 3\"/>\n";
    }
    svg += "<text x=\"" + number(x + 8) + "\" y=\"40\" font-size=\"11\" fill=\"#64748b\">" + number_text + "</text>\n";
    // y starts at 58 and is shared by the title and the card name, so the name starts just below
    // the last title line.
    double y = 58;
    // Characters per line are estimated from the text width of 178. 178 / (0.55 × 13) gives 24 for
    // titles, the card name below gets 29, and the category gets one line of 28.
    for (const auto& line : wrap(row.title, static_cast<std::size_t>(178 / (0.55 * 13)), 3)) {
      svg += "<text x=\"" + number(x + 8) + "\" y=\"" + number(y) + "\" font-size=\"13\" fill=\"#1e293b\">" +
             xml_escape(line) + "</text>\n";
      y += 16;
    }
    if (row.card) {
      for (const auto& line : wrap(row.card->name, static_cast<std::size_t>(178 / (0.55 * 11)), 2)) {
        svg += "<text x=\"" + number(x + 8) + "\" y=\"" + number(y) + "\" font-size=\"11\" fill=\"#334155\">" +
               xml_escape(line) + "</text>\n";
        y += 14;
      }
      const auto category = wrap(row.card->category, 28, 1);
      if (!category.empty()) {
        svg += "<text x=\"" + number(x + 8) + "\" y=\"170\" font-size=\"9\" fill=\"#94a3b8\">" +
               xml_escape(category[0]) + "</text>\n";
      }
      if (!row.card->pacing.empty()) {
        svg += "<text x=\"" + number(x + 182) + "\" y=\"40\" font-size=\"11\" text-anchor=\"end\" fill=\"#0ea5e9\">" +
               pacing_arrow(row.card->pacing) + "</text>\n";
      }
    }
    // `set` is reused, and each y function overwrites it before its dot is considered.
    bool set = false;
    const double cx = row.index * kSlot + kSlot / 2;
    speed.push_back(speed_y(row.card, set));
    if (set)
      dots += "<circle cx=\"" + number(cx) + "\" cy=\"" + number(kBandTop + speed.back()) +
              "\" r=\"3\" fill=\"#0ea5e9\"/>\n";
    weight.push_back(weight_y(row.card, set));
    if (set)
      dots += "<circle cx=\"" + number(cx) + "\" cy=\"" + number(kBandTop + weight.back()) +
              "\" r=\"3\" fill=\"#f59e0b\"/>\n";
    tension.push_back(tension_y(row.card, set));
    if (set)
      dots += "<circle cx=\"" + number(cx) + "\" cy=\"" + number(kBandTop + tension.back()) +
              "\" r=\"3\" fill=\"#ef4444\"/>\n";
  }
  // Acts: dashed lines at the markers, names centred in each span.
  std::vector<std::size_t> starts = {0};
  // Only markers strictly inside the board start a new act. Each one draws a dashed line at the
  // slot boundary, from above the cards to the band's bottom.
  for (std::size_t marker : board.act_markers) {
    if (marker > 0 && marker < n) {
      starts.push_back(marker);
      svg += "<line x1=\"" + number(marker * kSlot) + "\" y1=\"14\" x2=\"" + number(marker * kSlot) + "\" y2=\"" +
             number(kBandTop + kBandHeight) + "\" stroke=\"#94a3b8\" stroke-dasharray=\"6 4\"/>\n";
    }
  }
  // A translucent white wash covers the band; it is drawn after the act lines, so they show
  // through faintly.
  svg += "<rect x=\"0\" y=\"" + number(kBandTop) + "\" width=\"" + number(width) + "\" height=\"" +
         number(kBandHeight) + "\" fill=\"#ffffff\" fill-opacity=\"0.6\"/>\n";
  svg += "<text x=\"4\" y=\"" + number(kBandTop + 12) + "\" font-size=\"9\" fill=\"#94a3b8\">HIGH</text>\n";
  svg += "<text x=\"4\" y=\"" + number(kBandTop + kBandHeight - 4) + "\" font-size=\"9\" fill=\"#94a3b8\">LOW</text>\n";
  // Each act's name is centred over its span, from its start to the next start or the board's end.
  // An act without a name is called 'Part n'.
  for (std::size_t a = 0; a < starts.size(); ++a) {
    const double begin = starts[a] * kSlot;
    const double end = (a + 1 < starts.size() ? starts[a + 1] : n) * kSlot;
    const std::string name = a < board.act_names.size() ? board.act_names[a] : "Part " + std::to_string(a + 1);
    svg += "<text x=\"" + number((begin + end) / 2) + "\" y=\"" + number(kBandTop + 12) +
           "\" font-size=\"10\" text-anchor=\"middle\" fill=\"#64748b\">" + xml_escape(to_upper(name)) + "</text>\n";
  }
  const std::string speed_path = curve(speed, kBandTop);
  // The speed curve is also filled: its path is closed down to the band's bottom at the last and
  // first slot centres and shaded at 12% opacity.
  svg += "<path d=\"" + speed_path + " L" + number((n - 1) * kSlot + kSlot / 2) + "," + number(kBandTop + kBandHeight) +
         " L" + number(kSlot / 2) + "," + number(kBandTop + kBandHeight) +
         " Z\" fill=\"#0ea5e9\" fill-opacity=\"0.12\" stroke=\"none\"/>\n";
  svg += "<path d=\"" + speed_path + "\" fill=\"none\" stroke=\"#0ea5e9\" stroke-width=\"2\"/>\n";
  svg += "<path d=\"" + curve(weight, kBandTop) + "\" fill=\"none\" stroke=\"#f59e0b\" stroke-width=\"2\"/>\n";
  svg += "<path d=\"" + curve(tension, kBandTop) + "\" fill=\"none\" stroke=\"#ef4444\" stroke-width=\"2\"/>\n";
  // Dots go last, so they sit on top of every curve.
  svg += dots;
  // The legend's three entries sit 64 apart and start 200 from the right edge, in the strip below
  // the band.
  const double legend_x = width - 200;
  const std::pair<const char*, const char*> legend[] = {
      {"Speed", "#0ea5e9"}, {"Weight", "#f59e0b"}, {"Tension", "#ef4444"}};
  for (std::size_t k = 0; k < 3; ++k) {
    const double lx = legend_x + k * 64;
    svg += "<rect x=\"" + number(lx) + "\" y=\"334\" width=\"10\" height=\"3\" fill=\"" + legend[k].second +
           "\"/><text x=\"" + number(lx + 14) + "\" y=\"338\" font-size=\"9\" fill=\"#475569\">" + legend[k].first +
           "</text>\n";
  }
  return svg + "</svg>\n";
}

}  // namespace vorlith::engine::exporting
