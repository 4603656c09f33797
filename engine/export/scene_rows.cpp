/*
 * Turns one board's JSON into BoardRows, the flat model the plan exports print, and holds small
 * lookups those exports share. board_rows walks the slots by index, reading each parallel per-slot
 * array at the same position. Each slot's card and stack card is resolved through descriptor,
 * which tries the built-in kinds, then the interface's cards map, then applies the slot's own
 * overrides. Act names come from the act markers plus either the board's labels or
 * default_act_names.
 */
#include "engine/export/scene_rows.h"

#include "engine/export/scene_text.h"
#include "engine/export/text_util.h"
#include "engine/project/json_read.h"

namespace vorlith::engine::exporting {

namespace {

using namespace project::json_read;

// Negative ids are the built-in kinds; each gets the dash as technique number, no pacing or
// weight, and tension 0.
std::optional<CardDescriptor> built_in(long id) {
  static const struct {
    long id;
    const char* name;
    const char* category;
    const char* color;
  } kKinds[] = {{-1, "Blank Scene Card", "MANUAL", "#94a3b8"}, {-2, "Chapter Header", "STRUCTURAL", ""},
                {-3, "Time Skip", "STRUCTURAL", "#06b6d4"},    {-4, "POV Shift", "STRUCTURAL", "#22c55e"},
                {-5, "Flashback", "STRUCTURAL", "#f59e0b"},    {-6, "Monologue", "STRUCTURAL", "#f97316"},
                {-7, "Dialogue", "STRUCTURAL", "#06b6d4"},     {-8, "Time Craft", "STRUCTURAL", "#64748b"},
                {-9, "Note/List", "STRUCTURAL", "#64748b"},    {-10, "Photo Card", "STRUCTURAL", "#64748b"}};
  for (const auto& kind : kKinds) {
    if (kind.id == id) return CardDescriptor{id, kind.name, "—", kind.category, kind.color, "", "", 0};
  }
  return std::nullopt;
}

// A built-in id wins over any entry for it in cards; an id that is neither built in nor an object
// in cards yields no card. Example: a resolved card 12 with swt {"t": 7} takes tension 7 from the
// override, which the final range check then resets to 0.
std::optional<CardDescriptor> descriptor(const Json& id, const Json& cards, const Json& swt) {
  if (!id.is_number()) return std::nullopt;
  const long value = id.get<long>();
  std::optional<CardDescriptor> card = built_in(value);
  const Json& resolved = member(cards, std::to_string(value).c_str());
  if (!card && resolved.is_object()) {
    CardDescriptor d;
    d.id = value;
    d.name = text(member(resolved, "name"));
    d.technique_number = text(member(resolved, "techniqueNumber"));
    d.category = text(member(resolved, "categoryName"));
    d.lens_color = safe_colour(text(member(resolved, "lensColor")), "");
    d.pacing = text(member(resolved, "pacingDelta"));
    d.weight = text(member(resolved, "cognitiveLoad"));
    const Json& suspense = member(resolved, "powerSuspense");
    d.tension = suspense.is_number_integer() ? suspense.get<int>() : 0;
    card = d;
  }
  // The slot's own s, w and t values replace pacing, weight and tension only when each has the
  // expected JSON type.
  if (card && swt.is_object()) {
    if (member(swt, "s").is_string()) card->pacing = text(member(swt, "s"));
    if (member(swt, "w").is_string()) card->weight = text(member(swt, "w"));
    if (member(swt, "t").is_number_integer()) card->tension = member(swt, "t").get<int>();
  }
  if (card && (card->tension < 0 || card->tension > 5)) card->tension = 0;
  return card;
}

}  // namespace

std::vector<std::string> default_act_names(std::size_t acts) {
  if (acts <= 1) return {"Story"};
  if (acts == 2) return {"Beginning", "End"};
  if (acts == 3) return {"Beginning", "Middle", "End"};
  static constexpr const char* kRoman[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII"};
  std::vector<std::string> out;
  for (std::size_t k = 0; k < acts; ++k)
    out.push_back(k < 8 ? std::string("Act ") + kRoman[k] : "Act " + std::to_string(k + 1));
  return out;
}

BoardRows board_rows(const Json& board, const Json& cards) {
  BoardRows result;
  result.name = trim(text(member(board, "name")));
  result.notes = text(member(board, "plannerNotes"));
  const Json& ids = member(board, "slotIds");
  // A board yields at least one row even without a slotIds array, so every export has a slot to
  // show.
  const std::size_t n = std::max<std::size_t>(1, ids.is_array() ? ids.size() : 0);
  for (std::size_t i = 0; i < n; ++i) {
    SceneRow row;
    row.index = i;
    row.card = descriptor(at(ids, i), cards, at(member(board, "slotSwt"), i));
    row.title = trim(text(at(member(board, "titles"), i)));
    row.text = text(at(member(board, "notes"), i));
    row.status = text(at(member(board, "statuses"), i));
    row.location = text(at(member(board, "slotLocations"), i));
    row.characters = names(at(member(board, "sceneChars"), i));
    const Json& purpose = at(member(board, "scenePurposes"), i);
    row.goal = text(member(purpose, "goal"));
    row.conflict = text(member(purpose, "conflict"));
    row.outcome = text(member(purpose, "outcome"));
    row.pov = text(at(member(board, "slotPovChars"), i));
    row.synopsis = text(at(member(board, "slotSynopses"), i));
    // Only a value equal to the string "research" marks the slot as research.
    row.research = at(member(board, "slotModes"), i) == "research";
    const Json& motivations = at(member(board, "slotCharMotivations"), i);
    if (motivations.is_object()) {
      for (const auto& [character, entries] : motivations.items()) {
        std::vector<std::pair<std::string, std::string>> list;
        if (entries.is_array()) {
          for (const auto& entry : entries) {
            // An entry's kind is its type, or its category when the type is empty; characters
            // whose lists end up empty are left out.
            const std::string type =
                text(member(entry, "type")).empty() ? text(member(entry, "category")) : text(member(entry, "type"));
            list.emplace_back(type, text(member(entry, "text")));
          }
        }
        if (!list.empty()) row.motivations.emplace_back(character, std::move(list));
      }
    }
    const Json& stack = at(member(board, "slotStacks"), i);
    for (std::size_t j = 0; stack.is_array() && j < stack.size(); ++j) {
      StackRow entry;
      entry.card = descriptor(stack[j], cards, Json());
      entry.title = trim(text(at(at(member(board, "stackTitles"), i), j)));
      entry.text = text(at(at(member(board, "stackNotes"), i), j));
      entry.status = text(at(at(member(board, "stackStatuses"), i), j));
      entry.location = text(at(at(member(board, "stackLocations"), i), j));
      entry.characters = names(at(at(member(board, "stackChars"), i), j));
      entry.pov = text(at(at(member(board, "stackPovChars"), i), j));
      entry.research = at(at(member(board, "stackModes"), i), j) == "research";
      row.stack.push_back(std::move(entry));
    }
    result.rows.push_back(std::move(row));
  }
  // Negative or non-integer markers are skipped, and the act count is one more than the markers
  // kept.
  for (const auto& marker : member(board, "actMarkers")) {
    if (marker.is_number_integer() && marker.get<long>() >= 0) result.act_markers.push_back(marker.get<std::size_t>());
  }
  const Json& labels = member(board, "actLabels");
  const std::size_t acts = result.act_markers.size() + 1;
  // The board's own labels are used only when there is exactly one per act: 2 markers mean 3 acts
  // and so 3 labels; any other count falls back to the defaults.
  if (labels.is_array() && labels.size() == acts) {
    for (const auto& label : labels) result.act_names.push_back(text(label));
    result.labelled_acts = true;
  } else {
    result.act_names = default_act_names(acts);
  }
  return result;
}

bool is_note_list(const std::optional<CardDescriptor>& card) { return card && card->id == -9; }

NoteList parse_note_list(const std::string& source) {
  NoteList list{"note", {}};
  // Parsing without exceptions turns malformed text into a discarded value, which fails the object
  // check and returns the empty note.
  const Json parsed = Json::parse(source, nullptr, false);
  if (!parsed.is_object() || !member(parsed, "t").is_string() || !member(parsed, "i").is_array()) return list;
  list.type = text(member(parsed, "t"));
  for (const auto& item : member(parsed, "i")) {
    // An item is checked only when c is the boolean true.
    list.items.emplace_back(text(member(item, "x")), member(item, "c") == true);
  }
  return list;
}

std::string note_list_type_name(const std::string& type) {
  static const std::pair<const char*, const char*> kNames[] = {
      {"bullet", "Bullet List"},       {"check", "Checklist"},   {"num", "Numbered List"},
      {"scene", "Scene Requirements"}, {"research", "Research"}, {"cont", "Continuity"}};
  for (const auto& [key, name] : kNames) {
    if (type == key) return name;
  }
  return {};
}

// Static, empty and any other value show the dash.
std::string pacing_arrow(const std::string& pacing) {
  if (pacing == "Acceleration") return "▲";
  if (pacing == "Deceleration") return "▼";
  return "—";
}

bool is_time_craft(const std::optional<CardDescriptor>& card) { return card && card->id == -8; }

// Fields are split on the 0x1F separator character, trimmed, and empty ones dropped; fields
// "Flashback", " " and "1920" give "Flashback · 1920".
std::string time_craft_text(const std::string& source) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (start <= source.size()) {
    std::size_t end = source.find('\x1f', start);
    if (end == std::string::npos) end = source.size();
    std::string field = trim(std::string_view(source).substr(start, end - start));
    if (!field.empty()) fields.push_back(std::move(field));
    start = end + 1;
  }
  return join(fields, " · ");
}

std::string export_file_stem(const std::string& name) {
  if (name.empty()) return "Arc";
  // One "_" per character as the interface counts them (UTF-16 units), not per byte.
  std::string stem;
  // Continuation bytes (10xxxxxx) are skipped, so each character counts once at its lead byte; a
  // lead byte of 0xF0 or more starts a four-byte character, which is two UTF-16 units and so two
  // underscores. Example: "Acts & Scenes" gives "Acts___Scenes", and "é" gives one "_".
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) == 0x80) continue;
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    stem += keep ? std::string(1, c) : byte >= 0xF0 ? "__" : "_";
  }
  return stem;
}

}  // namespace vorlith::engine::exporting
