#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

// What the plan exports read of a board: one row per slot with its card, the
// scene data and the stack, and the board's acts.
namespace vorlith::engine::exporting {

using Json = nlohmann::json;

struct CardDescriptor {
  long id = 0;
  std::string name;
  std::string technique_number;
  std::string category;
  std::string lens_color;  // "#rrggbb" or empty
  std::string pacing;      // "Acceleration" | "Static" | "Deceleration" | empty
  std::string weight;      // "Low" | "Medium" | "High" | empty
  int tension = 0;         // 1..5, 0 when not set
};

struct NoteList {
  std::string type;  // "note", "bullet", "check", "num", "scene", "research", "cont"
  std::vector<std::pair<std::string, bool>> items;
};

struct StackRow {
  std::optional<CardDescriptor> card;
  std::string title, text, status, location;
  std::vector<std::string> characters;
  std::string pov;
  bool research = false;
};

struct SceneRow {
  std::size_t index = 0;
  std::optional<CardDescriptor> card;
  std::string title, text, status, location;
  std::vector<std::string> characters;
  std::string goal, conflict, outcome;
  std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> motivations;
  std::vector<StackRow> stack;
  std::string pov, synopsis;
  bool research = false;
  bool empty() const { return !card && title.empty(); }
};

struct BoardRows {
  std::string name;
  std::string notes;
  std::vector<SceneRow> rows;
  std::vector<std::size_t> act_markers;
  std::vector<std::string> act_names;  // one per act
  bool labelled_acts = false;          // the names are the board's own act labels
};

// `cards` maps card ids (as text) to descriptors the interface has resolved;
// built-in kinds are known here, other unresolved cards count as none.
BoardRows board_rows(const Json& board, const Json& cards);

std::vector<std::string> default_act_names(std::size_t acts);

bool is_note_list(const std::optional<CardDescriptor>& card);
// The list of a Note/List card's text; text that is not such a list is an empty note.
NoteList parse_note_list(const std::string& text);
// "Bullet List", "Checklist", ...; empty for a plain note.
std::string note_list_type_name(const std::string& type);

std::string pacing_arrow(const std::string& pacing);

// A Time Craft card's text: its non-empty fields (sub-type, dates, notes) joined by " · ".
std::string time_craft_text(const std::string& text);
bool is_time_craft(const std::optional<CardDescriptor>& card);

// The name with every character but a-z, A-Z and 0-9 replaced by "_"; "Arc" when empty.
std::string export_file_stem(const std::string& name);

}  // namespace vorlith::engine::exporting
