// "PDF · Data": the board as a printable A4 page of scene boxes in three columns.
#include "engine/export/plan/plan_exports.h"
#include "engine/export/print_page.h"
#include "engine/export/safe_html.h"
#include "engine/export/scene_text.h"
#include "engine/export/text_util.h"

namespace vorlith::engine::exporting {

namespace {

// Fallback for the scene box's left border. It is used when a row has no card, and it is the
// default handed to safe_colour along with the card's lens colour.
constexpr const char* kDefaultLens = "#94a3b8";

// The print-color-adjust rules keep backgrounds and coloured borders when printing. .grid makes
// three equal columns, .act spans every column, and break-inside:avoid keeps a scene box from
// splitting across pages.
constexpr const char* kStyle = R"(*{box-sizing:border-box}
html{-webkit-print-color-adjust:exact;print-color-adjust:exact}
body{margin:0;font-family:Georgia,"Times New Roman",serif;font-size:9pt;line-height:1.4;color:#1e293b}
h1{margin:0;font-size:20pt;font-weight:normal;letter-spacing:.01em}
.meta{margin:1mm 0 5mm;color:#64748b;font-size:9pt}
.notes{margin:0 0 5mm;padding:3mm 4mm;border:1px solid #e2e8f0;border-radius:4px;background:#f8fafc}
.notes p{margin:0 0 1mm}
.grid{display:grid;grid-template-columns:repeat(3,1fr);gap:4mm}
.act{grid-column:1/-1;margin:2mm 0 0;padding-bottom:1mm;border-bottom:1px solid #cbd5e1;font-size:10pt;font-weight:bold;letter-spacing:.08em;color:#475569}
.scene{break-inside:avoid;padding:3mm;border:1px solid #e2e8f0;border-left:4px solid #94a3b8;border-radius:4px;background:#fff}
.scene.empty{border-style:dashed;border-left-width:1px;color:#94a3b8;text-align:center}
.head{display:flex;gap:2mm;align-items:baseline}
.num{color:#94a3b8;font-size:8pt;font-variant-numeric:tabular-nums}
.title{font-weight:bold;font-size:10pt}
.card{margin-top:1mm;font-style:italic}
.tech,.weight,.none{color:#64748b;font-size:8pt}
.speed{font-size:8pt;font-weight:bold}
.speed.acceleration{color:#16a34a}.speed.static{color:#d97706}.speed.deceleration{color:#0ea5e9}
.tags{display:flex;flex-wrap:wrap;gap:1mm;margin:1.5mm 0}
.tag{padding:.3mm 1.5mm;border-radius:3mm;background:#f1f5f9;color:#334155;font-size:7.5pt}
.purpose{margin:1mm 0;display:grid;grid-template-columns:auto 1fr;gap:.5mm 2mm;font-size:8pt}
.purpose dt{color:#64748b}.purpose dd{margin:0}
.text{margin-top:1mm}.text p{margin:0 0 1mm}.text ul,.text ol{margin:0 0 1mm;padding-left:4mm}
.list{margin:1mm 0;padding:0;list-style:none}
.stack{margin:2mm 0 0;padding:1.5mm 0 0;border-top:1px dotted #cbd5e1;list-style:none}
.stack li{margin-bottom:1.5mm}
.stack .label{font-weight:bold;font-size:8.5pt}
.stack .line{color:#64748b;font-size:7.5pt}
)";

std::string e(std::string_view text) { return xml_escape(text); }

// Zero-pads to at least two digits without truncating: 7 gives "07", 12 gives "12" and 123 stays
// "123".
std::string two_digits(std::size_t n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Maps pacing to one of the three .speed colour classes; any other spelling falls to "static".
std::string speed_class(const std::string& pacing) {
  if (pacing == "Acceleration") return "acceleration";
  if (pacing == "Deceleration") return "deceleration";
  return "static";
}

// Renders a note-list card as an optional type heading, then one list item per non-blank entry.
// Blank entries are skipped before the counter moves, so a numbered list with entries "a", " ",
// "b" prints "1. a" and "2. b". A type with no display name gets bullets and no heading. Other
// non-numbered, non-bullet types get a ticked or empty box per item. The mark is escaped together
// with the text.
std::string note_list_html(const std::string& source) {
  const NoteList list = parse_note_list(source);
  const std::string name = note_list_type_name(list.type);
  std::string html = name.empty() ? "" : "<div class=\"tech\">" + e(name) + "</div>";
  html += "<ul class=\"list\">";
  std::size_t number = 0;
  for (const auto& [text, ticked] : list.items) {
    if (trim(text).empty()) continue;
    std::string mark = list.type == "num"                      ? std::to_string(++number) + ". "
                       : list.type == "bullet" || name.empty() ? "• "
                       : ticked                                ? "☑ "
                                                               : "☐ ";
    html += "<li>" + e(mark + text) + "</li>";
  }
  return html + "</ul>";
}

// The scene text as its card kind keeps it: a list, a Time Craft record or prose.
std::string scene_text_html(const std::optional<CardDescriptor>& card, const std::string& text) {
  // Blank text yields no markup at all, even for a list card. Note lists are checked before Time
  // Craft records.
  if (trim(text).empty()) return {};
  if (is_note_list(card)) return note_list_html(text);
  if (is_time_craft(card)) return "<div class=\"text\"><p>" + e(time_craft_text(text)) + "</p></div>";
  return "<div class=\"text\">" + safe_scene_html(text) + "</div>";
}

// Tension 0 counts as unset. So weight "Heavy" with tension 3 prints "Weight: Heavy · Tension:
// 3/5", while tension 0 prints only "Weight: Heavy".
std::string card_lines(const CardDescriptor& card) {
  std::string html = "<div class=\"card\">" + e(card.name) + "</div>";
  std::vector<std::string> technique;
  // Built-in kinds have no technique number ("—"): a lone dash says nothing on paper.
  if (!card.technique_number.empty() && card.technique_number != "—") technique.push_back(card.technique_number);
  if (!card.category.empty()) technique.push_back(card.category);
  if (!technique.empty()) html += "<div class=\"tech\">" + e(join(technique, " · ")) + "</div>";
  if (!card.pacing.empty()) {
    html += "<div class=\"speed " + speed_class(card.pacing) + "\">" + pacing_arrow(card.pacing) + " " +
            e(card.pacing) + "</div>";
  }
  std::vector<std::string> weight;
  if (!card.weight.empty()) weight.push_back("Weight: " + card.weight);
  if (card.tension) weight.push_back("Tension: " + std::to_string(card.tension) + "/5");
  if (!weight.empty()) html += "<div class=\"weight\">" + e(join(weight, " · ")) + "</div>";
  return html;
}

// Returns an empty string rather than an empty .tags wrapper when status, location and characters
// are all empty.
std::string tags(const std::string& status, const std::string& location, const std::vector<std::string>& characters) {
  std::string html;
  if (!status.empty()) html += "<span class=\"tag\">" + e(status) + "</span>";
  if (!location.empty()) html += "<span class=\"tag\">📍 " + e(location) + "</span>";
  if (!characters.empty()) html += "<span class=\"tag\">👥 " + e(join(characters, ", ")) + "</span>";
  return html.empty() ? html : "<div class=\"tags\">" + html + "</div>";
}

// Each sub-card is labelled by its title, else by its card name with technique number, else by
// "Sub-card N" counted from 1. Category, pacing and weight join the meta line only for cards that
// are not note lists. The whole line is escaped once, after joining.
std::string stack_html(const std::vector<StackRow>& stack) {
  if (stack.empty()) return {};
  std::string html = "<ul class=\"stack\">";
  for (std::size_t j = 0; j < stack.size(); ++j) {
    const StackRow& entry = stack[j];
    std::string label = entry.title;
    if (label.empty() && entry.card) label = entry.card->name + " [" + entry.card->technique_number + "]";
    if (label.empty()) label = "Sub-card " + std::to_string(j + 1);
    std::vector<std::string> meta;
    if (entry.card && !is_note_list(entry.card)) {
      if (!entry.card->category.empty()) meta.push_back(entry.card->category);
      if (!entry.card->pacing.empty()) meta.push_back(pacing_arrow(entry.card->pacing) + " " + entry.card->pacing);
      if (!entry.card->weight.empty()) meta.push_back("Weight: " + entry.card->weight);
    }
    if (!entry.status.empty()) meta.push_back(entry.status);
    if (!entry.location.empty()) meta.push_back("📍 " + entry.location);
    if (!entry.characters.empty()) meta.push_back("👥 " + join(entry.characters, ", "));
    html += "<li><div class=\"label\">" + e(label) + "</div>";
    if (!meta.empty()) html += "<div class=\"line\">" + e(join(meta, " · ")) + "</div>";
    html += scene_text_html(entry.card, entry.text) + "</li>";
  }
  return html + "</ul>";
}

// The number comes from the row's own index plus one, not from its position in the loop.
std::string scene_box(const SceneRow& row) {
  const std::string number = "<span class=\"num\">" + two_digits(row.index + 1) + "</span>";
  // An empty slot keeps its numbered place in the grid as a dashed placeholder and shows no other
  // field.
  if (row.empty()) {
    return "<article class=\"scene empty\"><div class=\"head\">" + number + "</div><div>— empty —</div></article>\n";
  }
  // The inline border-left-color overrides the .scene default, so each box carries its card's lens
  // colour.
  const std::string lens = row.card ? safe_colour(row.card->lens_color, kDefaultLens) : kDefaultLens;
  std::string html = "<article class=\"scene\" style=\"border-left-color:" + lens + "\"><div class=\"head\">" + number;
  if (!row.title.empty()) html += "<span class=\"title\">" + e(row.title) + "</span>";
  html += "</div>";
  html += row.card ? card_lines(*row.card) : "<div class=\"none\">No technique assigned</div>";
  html += tags(row.status, row.location, row.characters);
  // Pointers into the row avoid copying the three purpose strings. A field counts as present only
  // when it is non-blank after trimming, but its untrimmed value is what gets escaped. The dl is
  // emitted only when at least one field is present.
  const std::pair<const char*, const std::string*> purpose[] = {
      {"Goal", &row.goal}, {"Conflict", &row.conflict}, {"Outcome", &row.outcome}};
  std::string rows;
  for (const auto& [label, value] : purpose) {
    if (!trim(*value).empty()) rows += std::string("<dt>") + label + "</dt><dd>" + e(*value) + "</dd>";
  }
  if (!rows.empty()) html += "<dl class=\"purpose\">" + rows + "</dl>";
  html += scene_text_html(row.card, row.text);
  html += stack_html(row.stack);
  return html + "</article>\n";
}

std::string paragraphs(const std::string& text) {
  std::string html;
  for (const auto& paragraph : scene_paragraphs(text)) html += "<p>" + e(paragraph_text(paragraph)) + "</p>";
  return html;
}

}  // namespace

// Counts the rows whose empty() is false. A board with 12 slots, 3 of them empty, reports 9.
std::size_t scene_count(const BoardRows& board) {
  std::size_t count = 0;
  for (const auto& row : board.rows) count += row.empty() ? 0 : 1;
  return count;
}

// Past the known names the fallback is 1-based: with two act names, act 3 gives "Part 4".
std::string act_name(const BoardRows& board, std::size_t act) {
  return act < board.act_names.size() ? board.act_names[act] : "Part " + std::to_string(act + 1);
}

// Builds the body from a header, the optional notes and a grid with act headings interleaved
// before the scenes that open each act. It then wraps the body in an A4 portrait print page with
// 18 mm margins.
std::string data_page_html(const BoardRows& board, const std::string& date) {
  std::string body = "<header><h1>" + e(board.name) + "</h1><p class=\"meta\">Story Arc · " +
                     std::to_string(scene_count(board)) + " scenes · " + e(date) + "</p></header>\n";
  if (!trim(board.notes).empty()) body += "<section class=\"notes\">" + paragraphs(board.notes) + "</section>\n";
  body += "<main class=\"grid\">\n";
  for (const auto& row : board.rows) {
    // A board without act names gets no heading before its first scene, though its markers still
    // add "Part N" headings later.
    if (row.index == 0 && !board.act_names.empty()) {
      body += "<h2 class=\"act\">" + e(to_upper(act_name(board, 0))) + "</h2>\n";
    }
    // A marker equal to this row's index opens act k+1. Markers {4, 9} put headings for acts 1 and
    // 2 (0-based) before rows 4 and 9. A marker of 0 is skipped here because the first heading is
    // handled above.
    for (std::size_t k = 0; k < board.act_markers.size(); ++k) {
      if (board.act_markers[k] == row.index && row.index != 0) {
        body += "<h2 class=\"act\">" + e(to_upper(act_name(board, k + 1))) + "</h2>\n";
      }
    }
    body += scene_box(row);
  }
  body += "</main>\n";
  // The page title falls back to "Story Arc" for an unnamed board.
  return print_page_html(PrintPage{board.name.empty() ? "Story Arc" : board.name, "@page{size:A4 portrait;margin:18mm}",
                                   kStyle, body, false});
}

}  // namespace vorlith::engine::exporting
