// The structured plain-text outline of one board or of the whole project.
#include <array>
#include <ctime>

#include "engine/export/plan/plan_exports.h"
#include "engine/export/scene_text.h"
#include "engine/export/text_util.h"

namespace vorlith::engine::exporting {

namespace {

// The glyphs passed in are multi-byte strings, so count is in glyphs, not bytes.
std::string rule(const char* glyph, int count) {
  std::string out;
  for (int k = 0; k < count; ++k) out += glyph;
  return out;
}

std::string two_digits(std::size_t n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Collects the outline line by line, and every writer below appends through line(). Called with no
// argument, line() adds a blank line. finish() joins the lines with newlines and adds one trailing
// newline.
class TextOutline {
 public:
  void line(std::string text = {}) { lines_.push_back(std::move(text)); }
  std::string finish() const { return join(lines_, "\n") + "\n"; }

  // Technique and category lines are always written. The weight line appears when a weight or a
  // non-zero tension is set, so tension 4 without a weight gives "Weight:       ·  Tension: 4/5".
  void card_lines(const CardDescriptor& card, const std::string& indent) {
    line(indent + "Technique:  " + card.name + " [" + card.technique_number + "]");
    line(indent + "Category:   " + card.category);
    if (!card.pacing.empty()) line(indent + "Pacing:     " + pacing_arrow(card.pacing) + " " + card.pacing);
    if (!card.weight.empty() || card.tension) {
      std::string weight = indent + "Weight:     " + card.weight;
      if (card.tension) weight += "  ·  Tension: " + std::to_string(card.tension) + "/5";
      line(weight);
    }
  }

  void scene_data(const std::string& status, const std::string& location, const std::vector<std::string>& characters,
                  const std::string& indent) {
    if (!status.empty()) line(indent + "Status:     " + status);
    if (!location.empty()) line(indent + "Location:   " + location);
    if (!characters.empty()) line(indent + "Characters: " + join(characters, ", "));
  }

  // Starts with a blank line. A type with no display name prints as plain lines. Otherwise a
  // "Name:" heading precedes items indented two more spaces, and checklist types end with ticked
  // over non-blank items, such as "Progress: 2/3".
  void note_list(const std::string& source, const std::string& indent) {
    const NoteList list = parse_note_list(source);
    const std::string name = note_list_type_name(list.type);
    line();
    if (name.empty()) {
      // A plain note: its text alone.
      for (const auto& [text, ticked] : list.items) {
        if (!trim(text).empty()) line(indent + text);
      }
      return;
    }
    line(indent + name + ":");
    std::size_t number = 0;
    std::size_t ticked_count = 0;
    std::size_t filled = 0;
    for (const auto& [text, ticked] : list.items) {
      if (trim(text).empty()) continue;
      ++filled;
      if (ticked) ++ticked_count;
      if (list.type == "num")
        line(indent + "  " + std::to_string(++number) + ". " + text);
      else if (list.type == "bullet")
        line(indent + "  • " + text);
      else
        line(indent + (ticked ? "  ☑ " : "  ☐ ") + text);
    }
    if (list.type != "num" && list.type != "bullet") {
      line(indent + "  Progress: " + std::to_string(ticked_count) + "/" + std::to_string(filled));
    }
  }

  void act_header(const std::string& name) {
    line(rule("═", 60));
    line(to_upper(name));
    line(rule("═", 60));
    line();
  }

  // The first act heading appears only when acts are named. Marker k opens act k+1, which is named
  // "Part k+2" once the names run out: with one act name, the second act prints "PART 2".
  void rows(const BoardRows& board) {
    for (const auto& row : board.rows) {
      if (row.index == 0 && !board.act_names.empty()) act_header(board.act_names[0]);
      for (std::size_t k = 0; k < board.act_markers.size(); ++k) {
        if (board.act_markers[k] == row.index && row.index != 0) {
          act_header(k + 1 < board.act_names.size() ? board.act_names[k + 1] : "Part " + std::to_string(k + 2));
        }
      }
      scene(row);
    }
  }

 private:
  // An empty slot gets its numbered header, a placeholder and a short rule, and nothing else. A
  // note-list card replaces the card lines, scene data, purpose and synopsis with its list. A
  // scene without a card says so and still prints its data.
  void scene(const SceneRow& row) {
    line("SCENE " + two_digits(row.index + 1) + (row.title.empty() ? "" : " — " + row.title));
    if (row.empty()) {
      line("— empty —");
      line(rule("─", 40));
      return;
    }
    const bool list_card = is_note_list(row.card);
    if (row.card && !list_card) card_lines(*row.card, "");
    if (!row.card) line("[No technique assigned]");
    if (!list_card) {
      scene_data(row.status, row.location, row.characters, "");
      if (!row.goal.empty() || !row.conflict.empty() || !row.outcome.empty()) {
        line("Scene Purpose:");
        if (!row.goal.empty()) line("  Goal:     " + row.goal);
        if (!row.conflict.empty()) line("  Conflict: " + row.conflict);
        if (!row.outcome.empty()) line("  Outcome:  " + row.outcome);
      }
    }
    if (list_card) {
      note_list(row.text, "");
    } else if (!trim(row.text).empty()) {
      line("Synopsis:");
      line(plain_text(row.text));
    }
    if (!row.stack.empty()) {
      line("Stacked Techniques:");
      // Stack entries are numbered from 1.
      for (std::size_t j = 0; j < row.stack.size(); ++j) stack_entry(row.stack[j], j + 1);
    }
    line();
    line(rule("─", 40));
  }

  // The label falls back from title, to card name with technique number, to "Sub-card N". A
  // note-list entry prints its list under the label and stops there.
  void stack_entry(const StackRow& entry, std::size_t number) {
    std::string label = entry.title;
    if (label.empty() && entry.card) label = entry.card->name + " [" + entry.card->technique_number + "]";
    if (label.empty()) label = "Sub-card " + std::to_string(number);
    line("  " + std::to_string(number) + ". " + label);
    if (is_note_list(entry.card)) {
      note_list(entry.text, "     ");
      return;
    }
    if (entry.card) {
      line("     Category:   " + entry.card->category);
      if (!entry.card->pacing.empty()) {
        line("     Pacing:     " + pacing_arrow(entry.card->pacing) + " " + entry.card->pacing);
      }
      if (!entry.card->weight.empty()) line("     Weight:     " + entry.card->weight);
    }
    scene_data(entry.status, entry.location, entry.characters, "     ");
    if (!trim(entry.text).empty()) line("     Notes:      " + plain_text(entry.text));
  }

  std::vector<std::string> lines_;
};

}  // namespace

// Converts to local time with POSIX localtime_r. tm_mon runs 0–11 and indexes the month names, and
// tm_year counts from 1900. The day is not zero-padded.
std::string british_date(std::chrono::system_clock::time_point when) {
  static constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                            "July",    "August",   "September", "October", "November", "December"};
  const std::time_t time = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  localtime_r(&time, &local);
  return std::to_string(local.tm_mday) + " " + kMonths[local.tm_mon] + " " + std::to_string(local.tm_year + 1900);
}

// Writes the board title, date line and rule, then the notes block only when the notes are
// non-blank, then every row.
std::string board_text(const BoardRows& board, const std::string& date) {
  TextOutline out;
  out.line(to_upper(board.name));
  out.line("Story Arc Export · " + date);
  out.line(rule("─", 60));
  out.line();
  if (!trim(board.notes).empty()) {
    out.line("Story Notes:");
    out.line(plain_text(board.notes));
    out.line();
    out.line(rule("─", 60));
    out.line();
  }
  out.rows(board);
  return out.finish();
}

std::string project_text(const std::vector<BoardRows>& boards, const std::string& project_name,
                         const std::string& date) {
  TextOutline out;
  out.line(to_upper(project_name));
  out.line("Full Project Export · " + date);
  out.line(rule("═", 60));
  // Boards become threads numbered from 1. Each is headed by a block rule and shows its notes, if
  // any, followed by a rule and then its rows.
  for (std::size_t b = 0; b < boards.size(); ++b) {
    out.line(rule("█", 60));
    out.line("THREAD " + std::to_string(b + 1) + ": " + to_upper(boards[b].name));
    out.line(rule("█", 60));
    out.line();
    if (!trim(boards[b].notes).empty()) {
      out.line("Thread Notes:");
      out.line(plain_text(boards[b].notes));
      out.line(rule("─", 60));
    }
    out.rows(boards[b]);
  }
  return out.finish();
}

}  // namespace vorlith::engine::exporting
