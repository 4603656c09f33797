// OPML 2.0 outlines: acts as folders, scenes as documents, stacks as children.
#include "engine/export/plan/plan_exports.h"
#include "engine/export/scene_text.h"
#include "engine/export/text_util.h"

namespace vorlith::engine::exporting {

namespace {

// Matches the motivation key exactly and case-sensitively. Several spellings share one label:
// "ghost", "ghosts" and "wound" all give "Ghosts / Wounds". An unknown key is returned as it
// stands.
std::string motivation_label(const std::string& type) {
  static const std::pair<const char*, const char*> kLabels[] = {{"want", "Want"},
                                                                {"need", "Need"},
                                                                {"fear", "Fear"},
                                                                {"lie", "Lie"},
                                                                {"ghost", "Ghosts / Wounds"},
                                                                {"ghosts", "Ghosts / Wounds"},
                                                                {"wound", "Ghosts / Wounds"},
                                                                {"strategy", "Strategy"},
                                                                {"stakes", "Stakes"},
                                                                {"threshold", "Threshold"},
                                                                {"facingLie", "Facing the Lie"},
                                                                {"facing-lie", "Facing the Lie"},
                                                                {"trajectory", "Trajectory"}};
  for (const auto& [key, label] : kLabels) {
    if (type == key) return label;
  }
  return type;
}

// A list type with no display name is a plain note: only its non-blank lines, with no header.
// Otherwise a "[Name]" header leads the items. Checklist types end with ticked over non-blank
// items, so three filled items with two ticked give "Progress: 2/3".
std::string list_note(const std::string& source) {
  const NoteList list = parse_note_list(source);
  const std::string name = note_list_type_name(list.type);
  std::vector<std::string> lines;
  if (name.empty()) {
    for (const auto& [text, ticked] : list.items) {
      if (!trim(text).empty()) lines.push_back(text);
    }
    return join(lines, "\n");
  }
  lines.push_back("[" + name + "]");
  std::size_t number = 0, ticked_count = 0, filled = 0;
  for (const auto& [text, ticked] : list.items) {
    if (trim(text).empty()) continue;
    ++filled;
    if (ticked) ++ticked_count;
    if (list.type == "num")
      lines.push_back(std::to_string(++number) + ". " + text);
    else if (list.type == "bullet")
      lines.push_back("• " + text);
    else
      lines.push_back((ticked ? "☑ " : "☐ ") + text);
  }
  if (list.type != "num" && list.type != "bullet") {
    lines.push_back("Progress: " + std::to_string(ticked_count) + "/" + std::to_string(filled));
  }
  return join(lines, "\n");
}

// The speed, weight and tension line comes first when any of them is set; tension 0 counts as
// unset. A blank line follows, then the name, technique number and category line, which is written
// even when those fields are empty.
std::string card_parts(const CardDescriptor& card) {
  std::vector<std::string> pacing;
  if (!card.pacing.empty()) pacing.push_back("Speed: " + pacing_arrow(card.pacing) + " " + card.pacing);
  if (!card.weight.empty()) pacing.push_back("Weight: " + card.weight);
  if (card.tension) pacing.push_back("Tension: " + std::to_string(card.tension) + "/5");
  std::vector<std::string> parts;
  if (!pacing.empty()) parts.push_back(join(pacing, "  ·  "));
  parts.push_back(card.name + " [" + card.technique_number + "]  ·  " + card.category);
  return join(parts, "\n\n");
}

// A note-list card's note is the list alone, so characters, location, purpose, motivations and
// status are dropped for it. Other scenes join their parts with blank lines in a fixed order:
// synopsis, characters, location, purpose, one paragraph per character's motivations, card
// details, status.
std::string scene_note(const SceneRow& row) {
  if (is_note_list(row.card)) return list_note(row.text);
  std::vector<std::string> parts;
  const std::string text = plain_text(row.text);
  if (!text.empty()) parts.push_back(text);
  if (!row.characters.empty()) parts.push_back("Characters: " + join(row.characters, ", "));
  if (!row.location.empty()) parts.push_back("Location: " + row.location);
  if (!row.goal.empty()) parts.push_back("Goal: " + row.goal);
  if (!row.conflict.empty()) parts.push_back("Conflict: " + row.conflict);
  if (!row.outcome.empty()) parts.push_back("Outcome: " + row.outcome);
  for (const auto& [character, entries] : row.motivations) {
    std::vector<std::string> items;
    for (const auto& [type, text] : entries) items.push_back(motivation_label(type) + ": " + text);
    parts.push_back(character + ": " + join(items, "  ·  "));
  }
  if (row.card) parts.push_back(card_parts(*row.card));
  if (!row.status.empty()) parts.push_back("Status: " + row.status);
  return join(parts, "\n\n");
}

std::string stack_note(const StackRow& entry) {
  if (is_note_list(entry.card)) return list_note(entry.text);
  std::vector<std::string> parts;
  const std::string text = plain_text(entry.text);
  if (!text.empty()) parts.push_back(text);
  if (!entry.characters.empty()) parts.push_back("Characters: " + join(entry.characters, ", "));
  if (!entry.location.empty()) parts.push_back("Location: " + entry.location);
  if (entry.card) parts.push_back(card_parts(*entry.card));
  if (!entry.status.empty()) parts.push_back("Status: " + entry.status);
  return join(parts, "\n\n");
}

// The note goes through xml_escape_attribute_lines so its line breaks survive inside _note, and an
// empty note omits the attribute. When open is true the element is left unclosed, and the caller
// must write the matching "</outline>".
std::string outline(const std::string& indent, const std::string& text, const std::string& note, bool open) {
  std::string out = indent + "<outline text=\"" + xml_escape(text) + "\"";
  if (!note.empty()) out += " _note=\"" + xml_escape_attribute_lines(note) + "\"";
  return out + (open ? ">\n" : "/>\n");
}

std::string two_digits(std::size_t n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Act starts are 0 followed by each marker. Act a covers positions from its start up to the next
// start, or to the end of the rows. Markers {4, 9} over 12 rows give 0–3, 4–8 and 9–11. Positions
// come from the rows vector, not from row.index.
std::string acts(const BoardRows& board, const std::string& indent) {
  std::string out;
  std::vector<std::size_t> starts = {0};
  for (std::size_t marker : board.act_markers) starts.push_back(marker);
  for (std::size_t a = 0; a < starts.size(); ++a) {
    const std::size_t begin = starts[a];
    const std::size_t end = a + 1 < starts.size() ? starts[a + 1] : board.rows.size();
    std::string scenes;
    // The bound on rows.size() stops a marker past the end from reading outside the vector; such
    // an act collects no scenes.
    for (std::size_t i = begin; i < end && i < board.rows.size(); ++i) {
      const SceneRow& row = board.rows[i];
      // Scene label: "NN — title" using the position plus one, else the card's name, else
      // "(empty)".
      std::string text = !row.title.empty() ? two_digits(i + 1) + " — " + row.title
                         : row.card         ? row.card->name
                                            : "(empty)";
      // A scene with sub-cards is written open so the stack entries nest inside it, then closed
      // after them.
      const bool children = !row.stack.empty();
      scenes += outline(indent + "  ", text, scene_note(row), children);
      for (std::size_t j = 0; j < row.stack.size(); ++j) {
        const StackRow& entry = row.stack[j];
        std::string label = entry.title;
        if (label.empty() && entry.card) label = entry.card->name + " [" + entry.card->technique_number + "]";
        if (label.empty()) label = "Sub-card " + std::to_string(j + 1);
        scenes += outline(indent + "    ", label, stack_note(entry), false);
      }
      if (children) scenes += indent + "  </outline>\n";
    }
    // An act with no scenes produces no folder at all.
    if (scenes.empty()) continue;
    const std::string name = a < board.act_names.size() ? board.act_names[a] : "Part " + std::to_string(a + 1);
    out += outline(indent, name, "", true) + scenes + indent + "</outline>\n";
  }
  return out;
}

// The body must already be indented to sit under <body>, as the callers' four-space indent is.
std::string document(const std::string& title, const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<opml version=\"2.0\">\n  <head>\n    <title>" +
         xml_escape(title) + "</title>\n  </head>\n  <body>\n" + body + "  </body>\n</opml>\n";
}

}  // namespace

std::string board_opml(const BoardRows& board) {
  std::string body;
  // Board notes become a leading "Story Notes" outline beside the act folders.
  if (!trim(board.notes).empty()) body += outline("    ", "Story Notes", plain_text(board.notes), false);
  body += acts(board, "    ");
  return document(board.name, body);
}

std::string project_opml(const std::vector<BoardRows>& boards, const std::string& project_name) {
  std::string body;
  // Each board becomes an open folder that carries its notes. Its acts sit two spaces deeper, and
  // the folder is closed after them.
  for (const auto& board : boards) {
    body += outline("    ", board.name, plain_text(board.notes), true) + acts(board, "      ") + "    </outline>\n";
  }
  return document(project_name, body);
}

}  // namespace vorlith::engine::exporting
