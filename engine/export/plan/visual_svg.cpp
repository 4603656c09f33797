// The visual board: cards in rows with the three pacing curves under each row, as
// an A4 or A3 landscape picture and as its printable page.
#include "engine/export/plan/plan_exports.h"
#include "engine/export/print_page.h"
#include "engine/export/plan/svg_text.h"
#include "engine/export/text_util.h"

namespace vorlith::engine::exporting {

namespace {

// Vertical layout of each row, from top to bottom: kNumbers for slot numbers and act labels, then
// the cards, kBand for the curves, and kRowGap. kMargin surrounds the whole picture and kHeader
// holds the title.
constexpr double kMargin = 32;
constexpr double kHeader = 52;
constexpr double kNumbers = 28;
constexpr double kBand = 72;
constexpr double kRowGap = 16;
// kCardGap is split evenly on either side of each card, and kPadding insets the text inside it.
constexpr double kCardGap = 8;
constexpr double kPadding = 7;
// Curve values run from 16 (high) to 96 (low) around 56, on a scale of 112 that
// the band's height is mapped onto, so every point stays inside its own band.
constexpr double kCurveScale = 112;

constexpr const char* kSpeedColour = "#0ea5e9";
constexpr const char* kWeightColour = "#f59e0b";
constexpr const char* kTensionColour = "#ef4444";

struct Page {
  double width;
  double height;
  std::size_t per_row;
};

// Gives the landscape page size in pixels and the cards per row; any size other than A4 gets the
// A3 page.
Page page_of(VisualSize size) { return size == VisualSize::A4 ? Page{1123, 794, 8} : Page{1587, 1123, 12}; }

std::string n(double value) { return svg_number(value); }
std::string e(std::string_view text) { return xml_escape(text); }

// Pads only single digits, so 9 gives '09', 20 gives '20' and 100 gives '100'.
std::string two_digits(std::size_t value) { return (value < 10 ? "0" : "") + std::to_string(value); }

// The three value functions map a card onto the curve scale, from 16 for high to 96 for low. They
// return nothing when the card or its field is missing, so no dot is drawn. For tension, 1 or 2
// counts as low, 3 as middle, and 4 or more as high.
std::optional<double> speed_value(const std::optional<CardDescriptor>& card) {
  if (!card || card->pacing.empty()) return std::nullopt;
  return card->pacing == "Acceleration" ? 16 : card->pacing == "Deceleration" ? 96 : 56;
}
std::optional<double> weight_value(const std::optional<CardDescriptor>& card) {
  if (!card || card->weight.empty()) return std::nullopt;
  return card->weight == "High" ? 16 : card->weight == "Low" ? 96 : 56;
}
std::optional<double> tension_value(const std::optional<CardDescriptor>& card) {
  if (!card || card->tension == 0) return std::nullopt;
  return card->tension <= 2 ? 96 : card->tension == 3 ? 56 : 16;
}

// Colour of the pacing dot drawn on the card itself; any pacing other than the two named ones gets
// the third colour.
std::string speed_dot_colour(const std::string& pacing) {
  if (pacing == "Acceleration") return "#16a34a";
  if (pacing == "Deceleration") return "#0ea5e9";
  return "#d97706";
}

class VisualBoard {
 public:
  // The card width is the page width inside both margins divided by the cards per row, so A4 gives
  // (1123 − 64) / 8 = 132.375. The card is 1.35 times as tall as it is wide, which is 178.7.
  VisualBoard(const BoardRows& board, Page page)
      : board_(board),
        page_(page),
        card_width_((page.width - 2 * kMargin) / page.per_row),
        card_height_(1.35 * card_width_) {}

  std::string svg(const std::string& date) {
    // Rounds the row count up, so 20 scenes at 8 per row need 3 rows and an empty board has none.
    const std::size_t rows = (board_.rows.size() + page_.per_row - 1) / page_.per_row;
    const double row_height = kNumbers + card_height_ + kBand + kRowGap;
    // The picture is at least the page height and grows to fit all rows, for example 64 + 52 + 3 ×
    // 294.7 = 1000.1 for three A4 rows.
    const double height = std::max(page_.height, 2 * kMargin + kHeader + rows * row_height);
    out_ = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + n(page_.width) + "\" height=\"" + n(height) +
           "\" viewBox=\"0 0 " + n(page_.width) + " " + n(height) + "\" font-family=\"Georgia, serif\">\n";
    out_ += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    // The header and rows append to out_, which svg() overwrites first, so each call starts a
    // fresh picture.
    header(date);
    for (std::size_t r = 0; r < rows; ++r) row(r, kMargin + kHeader + r * row_height);
    return out_ + "</svg>\n";
  }

 private:
  void header(const std::string& date) {
    const double right = page_.width - kMargin;
    out_ += "<text x=\"" + n(kMargin) + "\" y=\"" + n(kMargin + 20) +
            "\" font-family=\"Marcellus, Georgia, serif\" font-size=\"22\" fill=\"#0f172a\">" +
            e(board_.name.empty() ? "Story Arc" : board_.name) + "</text>\n";
    out_ += "<text x=\"" + n(kMargin) + "\" y=\"" + n(kMargin + 38) + "\" font-size=\"11\" fill=\"#64748b\">" +
            std::to_string(scene_count(board_)) + " scenes</text>\n";
    out_ += "<text x=\"" + n(right) + "\" y=\"" + n(kMargin + 18) +
            "\" font-size=\"11\" text-anchor=\"end\" fill=\"#64748b\">" + e(date) + "</text>\n";
    const std::pair<const char*, const char*> legend[] = {
        {"Speed", kSpeedColour}, {"Weight", kWeightColour}, {"Tension", kTensionColour}};
    // The three legend entries sit 64 apart and end at the right margin; each is a colour swatch
    // followed by its label.
    double x = right - 3 * 64;
    for (const auto& [label, colour] : legend) {
      out_ += "<rect x=\"" + n(x) + "\" y=\"" + n(kMargin + 33) + "\" width=\"14\" height=\"3\" rx=\"1.5\" fill=\"" +
              colour + "\"/><text x=\"" + n(x + 19) + "\" y=\"" + n(kMargin + 38) +
              "\" font-size=\"10\" fill=\"#475569\">" + label + "</text>\n";
      x += 64;
    }
  }

  double card_x(std::size_t column) const { return kMargin + column * card_width_; }

  void row(std::size_t r, double top) {
    const std::size_t first = r * page_.per_row;
    // The last row may be short, because last stops at the board's end.
    const std::size_t last = std::min(first + page_.per_row, board_.rows.size());
    const double cards_top = top + kNumbers;
    const double band_top = cards_top + card_height_;
    for (std::size_t i = first; i < last; ++i) {
      const double x = card_x(i - first);
      out_ += "<text x=\"" + n(x + kCardGap / 2 + 2) + "\" y=\"" + n(top + 23) +
              "\" font-size=\"10\" fill=\"#94a3b8\">" + two_digits(i + 1) + "</text>\n";
    }
    // Act lines and labels are written before the cards and band, so those later shapes paint over
    // them. The lines run from the number strip down to the band's bottom.
    acts(first, last, top, band_top + kBand);
    for (std::size_t i = first; i < last; ++i) card(board_.rows[i], card_x(i - first) + kCardGap / 2, cards_top);
    band(first, last, band_top);
  }

  void acts(std::size_t first, std::size_t last, double top, double bottom) {
    // The first act has no marker line. Its label is drawn at the start of the first row, but only
    // when the board has act markers.
    if (first == 0 && board_.act_markers.size() > 0) act_label(act_name(board_, 0), card_x(0) + kCardGap / 2, top);
    for (std::size_t k = 0; k < board_.act_markers.size(); ++k) {
      const std::size_t marker = board_.act_markers[k];
      // Marker k starts act k + 1. A marker at slot 0 or outside this row's slots draws nothing
      // here, and a marker on a row's first slot gets its line at the row's left edge.
      if (marker == 0 || marker < first || marker >= last) continue;
      const double x = card_x(marker - first);
      out_ += "<line x1=\"" + n(x) + "\" y1=\"" + n(top + 2) + "\" x2=\"" + n(x) + "\" y2=\"" + n(bottom) +
              "\" stroke=\"#94a3b8\" stroke-width=\"1\" stroke-dasharray=\"5 4\"/>\n";
      act_label(act_name(board_, k + 1), x + 4, top);
    }
  }

  void act_label(const std::string& name, double x, double top) {
    out_ += "<text x=\"" + n(x) + "\" y=\"" + n(top + 9) +
            "\" font-size=\"8\" letter-spacing=\"0.8\" fill=\"#64748b\">" + e(to_upper(name)) + "</text>\n";
  }

  // Writes one text element per line and advances y by the leading, so the caller continues below
  // the last line.
  void lines(const std::vector<std::string>& text, double x, double& y, double size, double leading,
             const std::string& attributes) {
    for (const auto& line : text) {
      out_ += "<text x=\"" + n(x) + "\" y=\"" + n(y) + "\" font-size=\"" + n(size) + "\" " + attributes + ">" +
              e(line) + "</text>\n";
      y += leading;
    }
  }

  void card(const SceneRow& row, double x, double y) {
    const double width = card_width_ - kCardGap;
    const double inner = width - 2 * kPadding;
    const std::string box = "<rect x=\"" + n(x) + "\" y=\"" + n(y) + "\" width=\"" + n(width) + "\" height=\"" +
                            n(card_height_) + "\" rx=\"6\" ";
    // A slot is drawn in one of three ways: an empty slot is a faint dashed placeholder, a titled
    // slot without a card is a dashed outline with its title centred, and a slot with a card gets
    // the full card.
    if (row.empty()) {
      out_ += box + "fill=\"#f8fafc\" stroke=\"#cbd5e1\" stroke-dasharray=\"4 3\"/>\n";
      return;
    }
    if (!row.card) {
      out_ += box + "fill=\"none\" stroke=\"#94a3b8\" stroke-dasharray=\"4 3\"/>\n";
      const auto title = wrap_text(row.title, characters_fitting(inner, 11), 3);
      // Centres the block of up to three lines. With a leading of 14, each extra line lifts the
      // first line by 7, and +4 places the baselines around the middle. One line sits at the
      // centre + 4, and three lines start at the centre − 10.
      double line_y = y + card_height_ / 2 - (title.size() - 1) * 7 + 4;
      lines(title, x + width / 2, line_y, 11, 14, "text-anchor=\"middle\" fill=\"#475569\"");
      return;
    }
    const CardDescriptor& card = *row.card;
    out_ += box + "fill=\"#ffffff\" stroke=\"#e2e8f0\"/>\n";
    out_ += "<rect x=\"" + n(x) + "\" y=\"" + n(y) + "\" width=\"" + n(width) + "\" height=\"4\" rx=\"2\" fill=\"" +
            safe_colour(card.lens_color, "#94a3b8") + "\"/>\n";
    if (!card.pacing.empty()) {
      out_ += "<circle cx=\"" + n(x + width - 8) + "\" cy=\"" + n(y + 12) + "\" r=\"3.5\" fill=\"" +
              speed_dot_colour(card.pacing) + "\"/>\n";
    }
    double line_y = y + 20;
    const double text_x = x + kPadding;
    if (!row.title.empty()) {
      // The title is narrowed by 8 so it clears the pacing dot in the top-right corner.
      lines(wrap_text(row.title, characters_fitting(inner - 8, 11), 3), text_x, line_y, 11, 13.5,
            "font-weight=\"bold\" fill=\"#1e293b\"");
      line_y += 3;
    }
    // The card name gets three lines when there is no title and two otherwise.
    lines(wrap_text(card.name, characters_fitting(inner, 9.5), row.title.empty() ? 3 : 2), text_x, line_y, 9.5, 12,
          "font-style=\"italic\" fill=\"#334155\"");
    const auto category = wrap_text(card.category, characters_fitting(inner, 8), 2);
    // The category is anchored from the bottom: its last line's baseline sits kPadding above the
    // card's lower edge, and earlier lines sit 10 above each other.
    double category_y = y + card_height_ - kPadding - (category.size() - 1) * 10;
    lines(category, text_x, category_y, 8, 10, "letter-spacing=\"0.4\" fill=\"#94a3b8\"");
  }

  void band(std::size_t first, std::size_t last, double top) {
    const double left = card_x(0);
    const double width = (last - first) * card_width_;
    // The band background starts 4 below the cards, leaving a small gap.
    out_ += "<rect x=\"" + n(left) + "\" y=\"" + n(top + 4) + "\" width=\"" + n(width) + "\" height=\"" + n(kBand - 4) +
            "\" rx=\"4\" fill=\"#f8fafc\"/>\n";
    out_ += "<text x=\"" + n(left - 4) + "\" y=\"" + n(top + 12) +
            "\" font-size=\"7\" text-anchor=\"end\" fill=\"#94a3b8\">HIGH</text>\n";
    out_ += "<text x=\"" + n(left - 4) + "\" y=\"" + n(top + kBand - 3) +
            "\" font-size=\"7\" text-anchor=\"end\" fill=\"#94a3b8\">LOW</text>\n";
    using Value = std::optional<double> (*)(const std::optional<CardDescriptor>&);
    const std::pair<Value, const char*> curves[] = {
        {speed_value, kSpeedColour}, {weight_value, kWeightColour}, {tension_value, kTensionColour}};
    for (const auto& [value, colour] : curves) {
      std::vector<Point> points;
      std::string dots;
      for (std::size_t i = first; i < last; ++i) {
        const std::optional<double> v = value(board_.rows[i].card);
        // Slots without a value still get a point on the midline 56, so the curve runs under every
        // card. y maps the 0 to 112 scale onto the band's 72, so 16 becomes 10.3 and 96 becomes
        // 61.7 below the band top.
        const Point p{card_x(i - first) + card_width_ / 2, top + v.value_or(56) * kBand / kCurveScale};
        points.push_back(p);
        // Dots are collected and written after the path, so they sit on top of it.
        if (v) dots += "<circle cx=\"" + n(p.x) + "\" cy=\"" + n(p.y) + "\" r=\"2.5\" fill=\"" + colour + "\"/>\n";
      }
      out_ += "<path d=\"" + smooth_path(points) + "\" fill=\"none\" stroke=\"" + colour +
              "\" stroke-width=\"1.75\" stroke-linecap=\"round\"/>\n" + dots;
    }
  }

  // Holds a reference, so the BoardRows must outlive the VisualBoard; visual_svg and
  // visual_print_page both use the board within a single expression.
  const BoardRows& board_;
  Page page_;
  double card_width_;
  double card_height_;
  std::string out_;
};

}  // namespace

std::string visual_svg(const BoardRows& board, VisualSize size, const std::string& date) {
  // The standalone file carries an XML declaration, while the print page embeds the same SVG
  // without it.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + VisualBoard(board, page_of(size)).svg(date);
}

std::string visual_print_page(const BoardRows& board, VisualSize size, const std::string& date) {
  const bool a4 = size == VisualSize::A4;
  const std::string page_rule = std::string("@page{size:") + (a4 ? "A4" : "A3") + " landscape;margin:0}";
  // print-color-adjust:exact asks browsers to print backgrounds and colours as drawn. The SVG is
  // stretched to the full landscape paper width of 297 or 420 mm.
  const std::string style = std::string("html,body{margin:0;padding:0;background:#fff}") +
                            "html{-webkit-print-color-adjust:exact;print-color-adjust:exact}" +
                            "svg{display:block;width:" + (a4 ? "297mm" : "420mm") + ";height:auto}\n";
  return print_page_html(PrintPage{board.name.empty() ? "Story Arc" : board.name, page_rule, style,
                                   VisualBoard(board, page_of(size)).svg(date), true});
}

}  // namespace vorlith::engine::exporting
