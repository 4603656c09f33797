/*
 * Completes a stored board record so every list the planner reads exists and has the right length.
 * complete_board first takes the slot count from slotIds and the non-default tail of every uncut
 * list. It then fits each per-slot list to that count, fits each per-stack list to the count and
 * each of its entries to its stack's length, defaults mistyped scalar fields, and finally assigns
 * missing chapter colours. Chapter colours come last because they read chapterOrder,
 * slotChapterTags and chapterColorMap in their completed types. new_board builds a fresh record
 * with only the core lists filled.
 */
#include "engine/project/board.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string_view>
#include <vector>

#include "engine/common/uuid.h"
#include "engine/project/colors.h"

namespace vorlith::engine::project {

namespace {

enum class Missing { NullList, Null };  // what a missing per-slot list becomes
enum class Overlong { Keep, Cut };      // entries past the slot count

// One list's rule: what replaces the list when it is not an array, and whether entries past the
// slot count are dropped.
struct ListRule {
  std::string_view key;
  Missing missing;
  Overlong overlong;
};

// Per-slot lists. Only the date lists and photos are cut to the slot count: the
// others keep whatever they hold, and the slot count grows to cover it, so a
// malformed file never loses a scene's text on opening.
constexpr std::array<ListRule, 21> kSlotLists = {{
    {"slotIds", Missing::NullList, Overlong::Keep},
    {"notes", Missing::NullList, Overlong::Keep},
    {"titles", Missing::NullList, Overlong::Keep},
    {"statuses", Missing::NullList, Overlong::Keep},
    {"beatDescs", Missing::Null, Overlong::Keep},
    {"sceneColors", Missing::Null, Overlong::Keep},
    {"scenePurposes", Missing::Null, Overlong::Keep},
    {"sceneChars", Missing::Null, Overlong::Keep},
    {"chapterTitles", Missing::Null, Overlong::Keep},
    {"slotLocations", Missing::Null, Overlong::Keep},
    {"slotCharMotivations", Missing::Null, Overlong::Keep},
    {"slotPovChars", Missing::Null, Overlong::Keep},
    {"slotChapterTags", Missing::Null, Overlong::Keep},
    {"slotWordCounts", Missing::Null, Overlong::Keep},
    {"slotPhotos", Missing::Null, Overlong::Cut},
    {"slotSynopses", Missing::Null, Overlong::Keep},
    {"slotModes", Missing::NullList, Overlong::Keep},
    {"slotActTags", Missing::Null, Overlong::Keep},
    {"slotSwt", Missing::Null, Overlong::Keep},
    {"slotDates", Missing::Null, Overlong::Cut},
    {"slotDateValues", Missing::Null, Overlong::Cut},
}};

// Per-stack lists: at slot i, null or a list as long as slotStacks[i].
constexpr std::array<ListRule, 15> kStackLists = {{
    {"slotStacks", Missing::NullList, Overlong::Keep},
    {"stackTitles", Missing::NullList, Overlong::Keep},
    {"stackNotes", Missing::NullList, Overlong::Keep},
    {"stackStatuses", Missing::NullList, Overlong::Keep},
    {"stackChars", Missing::Null, Overlong::Keep},
    {"stackColors", Missing::Null, Overlong::Keep},
    {"stackPhotos", Missing::Null, Overlong::Cut},
    {"stackLocations", Missing::Null, Overlong::Keep},
    {"stackPovChars", Missing::Null, Overlong::Keep},
    {"stackWordCounts", Missing::Null, Overlong::Keep},
    {"stackModes", Missing::Null, Overlong::Keep},
    {"stackActTags", Missing::Null, Overlong::Keep},
    {"stackChapterTags", Missing::Null, Overlong::Keep},
    {"stackChapterExclude", Missing::Null, Overlong::Keep},
    {"stackDateValues", Missing::Null, Overlong::Cut},
}};

bool is_default_slot_value(std::string_view key, const Json& value) {
  // These are the values a trailing entry may hold without counting toward the slot count: null,
  // and "writing" in slotModes, which is that list's fill value.
  return value.is_null() || (key == "slotModes" && value == "writing");
}

// The slot count: slotIds, extended to the last meaningful entry of any list that
// is not cut.
std::size_t count_slots(const Json& board) {
  std::size_t n = 0;
  // The slotIds length is the floor, and the count never drops below it.
  if (auto it = board.find("slotIds"); it != board.end() && it->is_array()) n = it->size();
  auto extend = [&n, &board](std::string_view key) {
    const auto it = board.find(key);
    if (it == board.end() || !it->is_array()) return;
    // The scan goes from the end down to n, and the first meaningful entry sets n to its index +
    // 1. E.g. n = 12 with notes of 14 entries, notes[12] text and notes[13] null: n becomes 13.
    for (std::size_t i = it->size(); i > n; --i) {
      if (!is_default_slot_value(key, (*it)[i - 1])) {
        n = i;
        return;
      }
    }
  };
  for (const auto& rule : kSlotLists) {
    if (rule.overlong == Overlong::Keep) extend(rule.key);
  }
  // Stack lists extend the count too, so a non-null stack past slotIds keeps its slot.
  for (const auto& rule : kStackLists) {
    if (rule.overlong == Overlong::Keep) extend(rule.key);
  }
  return n;
}

// Pads with fill or truncates to n. Because n covers every meaningful entry of a kept list,
// truncation removes real entries only from cut lists.
void fit_list(Json& list, std::size_t n, const Json& fill) {
  auto& items = list.get_ref<Json::array_t&>();
  if (items.size() > n) items.resize(n);  // only defaults or cut lists reach past n here
  while (items.size() < n) items.push_back(fill);
}

void complete_slot_lists(Json& board, std::size_t n) {
  for (const auto& rule : kSlotLists) {
    Json& list = board[std::string(rule.key)];
    // slotModes pads with "writing", every other list with null.
    const Json fill = rule.key == "slotModes" ? Json("writing") : Json(nullptr);
    if (!list.is_array()) {
      // A NullList rule builds a list of n fill values, while a Null rule leaves the field null.
      list = rule.missing == Missing::NullList ? Json(Json::array_t(n, fill)) : Json(nullptr);
      continue;
    }
    fit_list(list, n, fill);
  }
  // Research scenes leave the word totals and the manuscript; anything that is not
  // plainly "research" stays in them.
  for (auto& mode : board["slotModes"]) {
    // slotModes is always an array here, since its rule is NullList. Nulls and unknown values all
    // become "writing".
    if (mode != "research") mode = "writing";
  }
}

bool is_positive_integer(const Json& value) {
  if (value.is_number_unsigned()) return value.get<std::uint64_t>() > 0;
  if (value.is_number_integer()) return value.get<std::int64_t>() > 0;
  if (value.is_number_float()) {
    const double number = value.get<double>();
    // A float counts only when whole, positive and below 9.0e15, so the later cast to int64 is
    // exact: 3.0 passes, while 3.5 and 0.0 fail.
    return number > 0 && std::floor(number) == number && number < 9.0e15;
  }
  return false;
}

Json cleaned_word_count(const Json& value) {
  if (!is_positive_integer(value)) return nullptr;
  // 12.0 is stored as the integer 12.
  if (value.is_number_float()) return static_cast<std::int64_t>(value.get<double>());
  return value;
}

void clean_word_counts(Json& list) {
  if (!list.is_array()) return;
  for (auto& value : list) value = cleaned_word_count(value);
}

void complete_stack_lists(Json& board, std::size_t n) {
  for (const auto& rule : kStackLists) {
    Json& list = board[std::string(rule.key)];
    if (!list.is_array()) {
      list = rule.missing == Missing::NullList ? Json(Json::array_t(n, nullptr)) : Json(nullptr);
      continue;
    }
    fit_list(list, n, nullptr);
    for (auto& entry : list) {
      // An entry that is not an array becomes null.
      if (!entry.is_array()) entry = nullptr;
    }
  }
  auto& stacks = board["slotStacks"];
  for (auto& stack : stacks) {
    if (stack.is_array() && stack.empty()) stack = nullptr;  // an empty stack is stored as null
  }
  for (const auto& rule : kStackLists) {
    Json& list = board[std::string(rule.key)];
    if (!list.is_array() || rule.key == "slotStacks") continue;
    for (std::size_t i = 0; i < n; ++i) {
      // list[i] is in range because fit_list has made the list n long.
      Json& entries = list[i];
      if (!entries.is_array()) continue;
      const Json& stack = stacks[i];
      const std::size_t m = stack.is_array() ? stack.size() : 0;
      // A cut list is trimmed to the stack length, or set to null when the stack is empty; e.g.
      // stackPhotos [a, b, c] under a stack of two becomes [a, b]. Other lists only grow.
      if (rule.overlong == Overlong::Cut) {
        if (m == 0) {
          entries = nullptr;
          continue;
        }
        entries.get_ref<Json::array_t&>().resize(std::min(entries.size(), m));
      }
      while (entries.size() < m) entries.push_back(nullptr);
      if (rule.key == "stackWordCounts") clean_word_counts(entries);
      if (rule.key == "stackModes") {
        for (auto& mode : entries) {
          // Stack modes keep only the two known values and set anything else to null.
          if (mode != "writing" && mode != "research") mode = nullptr;
        }
      }
    }
  }
}

// is_type is a member predicate such as &Json::is_array. make runs only when the value fails it,
// and operator[] first inserts null for a missing key.
template <typename Make>
void default_if(Json& board, const char* key, bool (Json::*is_type)() const noexcept, Make make) {
  Json& value = board[key];
  if (!(value.*is_type)()) value = make();
}

void default_null_unless(Json& board, const char* key, bool (Json::*is_type)() const noexcept) {
  Json& value = board[key];
  if (!(value.*is_type)()) value = nullptr;
}

Json act_markers_for(std::size_t n) {
  // llround rounds halves away from zero: 16 slots give 5.33 -> 5 and 10.67 -> 11.
  return Json::array({std::llround(static_cast<double>(n) / 3.0), std::llround(2.0 * static_cast<double>(n) / 3.0)});
}

void complete_scalars(Json& board, std::size_t n) {
  Json& id = board["id"];
  // A non-string or empty id gets a new random UUID.
  if (!id.is_string() || id.get_ref<const std::string&>().empty()) id = engine::random_uuid();
  Json& name = board["name"];
  // The name "My Story" is replaced along with every non-string name.
  if (!name.is_string() || name == "My Story") name = "Board";

  default_if(board, "actMarkers", &Json::is_array, [n] { return act_markers_for(n); });
  default_null_unless(board, "actLabels", &Json::is_array);
  default_if(board, "actZones", &Json::is_array, [] { return Json::array({"Act 1", "Act 2", "Act 3"}); });
  default_if(board, "actZoneBoundaries", &Json::is_array, [] { return Json::array(); });
  default_null_unless(board, "plannerNotes", &Json::is_string);
  default_if(board, "stickyNotes", &Json::is_array, [] { return Json::array(); });
  default_if(board, "storyMarkers", &Json::is_array, [] { return Json::array(); });
  default_if(board, "chapterOrder", &Json::is_array, [] { return Json::array(); });
  default_if(board, "chapterSlotOrder", &Json::is_object, [] { return Json::object(); });
  default_if(board, "chapterBeatOrder", &Json::is_object, [] { return Json::object(); });
  default_if(board, "chapterColorMap", &Json::is_object, [] { return Json::object(); });
  default_if(board, "wordHistory", &Json::is_object, [] { return Json::object(); });
  // Non-positive or fractional targets become null, e.g. -4.
  board["targetWordCount"] = cleaned_word_count(board["targetWordCount"]);
  default_null_unless(board, "targetDeadline", &Json::is_string);
  default_null_unless(board, "compileMeta", &Json::is_object);
  default_null_unless(board, "guideCurve", &Json::is_array);
  Json& style = board["writingStyle"];
  // Only "book" and "script" are kept; any other value, including a missing one, becomes null.
  if (style != "book" && style != "script") style = nullptr;
}

// Every chapter named in chapterOrder or used by a slot gets a colour when it has
// none: the first palette colour no other chapter uses, else palette[position % 9].
void complete_chapter_colors(Json& board) {
  std::vector<std::string> chapters;
  std::set<std::string> seen;
  auto add = [&](const Json& name) {
    // Chapters are listed once each, in first-seen order: the order list first, then the slot
    // tags.
    if (name.is_string() && seen.insert(name.get<std::string>()).second) chapters.push_back(name.get<std::string>());
  };
  for (const auto& name : board["chapterOrder"]) add(name);
  if (board["slotChapterTags"].is_array()) {
    for (const auto& name : board["slotChapterTags"]) add(name);
  }
  Json& colors = board["chapterColorMap"];
  auto has_color = [&colors](const std::string& chapter) {
    const auto it = colors.find(chapter);
    // Only a string starting with '#' counts as a colour.
    return it != colors.end() && it->is_string() && it->get_ref<const std::string&>().starts_with('#');
  };
  std::set<std::string> used;
  // Every string in the map counts as used, even one that has_color rejects.
  for (const auto& [chapter, color] : colors.items()) {
    if (color.is_string()) used.insert(color.get<std::string>());
  }
  constexpr std::size_t kPaletteSize = std::size(kChapterPalette);
  for (std::size_t position = 0; position < chapters.size(); ++position) {
    const std::string& chapter = chapters[position];
    if (has_color(chapter)) continue;
    // This fallback applies when every palette colour is taken: the chapter's position cycles
    // through the palette.
    std::string color = kChapterPalette[position % kPaletteSize];
    for (const char* candidate : kChapterPalette) {
      if (!used.contains(candidate)) {
        color = candidate;
        break;
      }
    }
    // Marking the colour as used sends the next uncoloured chapter to the next free colour.
    used.insert(color);
    colors[chapter] = color;
  }
}

}  // namespace

Json new_board(const std::string& name, std::size_t slots) {
  Json board = Json::object();
  // Each call draws a new random id; the tests set a fixed one afterwards.
  board["id"] = engine::random_uuid();
  board["name"] = name;
  for (const char* key : {"slotIds", "notes", "titles", "statuses", "slotStacks", "stackTitles", "stackNotes",
                          "stackStatuses", "chapterTitles"}) {
    board[key] = Json::array_t(slots, nullptr);
  }
  // With zero slots chapterTitles stays empty and gets no label.
  if (slots > 0) board["chapterTitles"][0] = "Track 1";
  board["actMarkers"] = act_markers_for(slots);
  board["actLabels"] = nullptr;
  board["plannerNotes"] = nullptr;
  // stickyNotes starts null here; complete_board later turns it into an empty array.
  board["stickyNotes"] = nullptr;
  return board;
}

std::size_t slot_count(const Json& board) {
  const auto it = board.find("slotIds");
  // Only slotIds is read, so this equals the slot count once complete_board has fitted the lists.
  return it != board.end() && it->is_array() ? it->size() : 0;
}

void complete_board(Json& board) {
  // The count is taken before any list is fitted, since fitting truncates to it.
  const std::size_t n = count_slots(board);
  complete_slot_lists(board, n);
  clean_word_counts(board["slotWordCounts"]);
  complete_stack_lists(board, n);
  complete_scalars(board, n);
  complete_chapter_colors(board);
}

}  // namespace vorlith::engine::project
