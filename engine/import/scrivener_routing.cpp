/*
 * Decides where each top-level binder group goes and turns the routed groups into planner boards.
 * group_role, suggested_depth and chapters_at_depth classify a group and pick its chapter folders;
 * automatic_routing combines them, and routing_from_json reads a routing the writer chose.
 * scrivener_project flattens each routed group into slots, where a chapter slot carries a stack of
 * the scenes below it, and board_of writes those slots into board JSON, pinning notes as sticky
 * notes. binder_outline and left_out describe the binder for the writer before the import. Every
 * tree walk goes through walk_tree; returning true from its callback descends into the item's
 * children.
 */
#include "engine/import/scrivener_routing.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/common/markup.h"
#include "engine/common/text.h"
#include "engine/import/outline_import.h"
#include "engine/import/tree_walk.h"
#include "engine/project/board.h"
#include "engine/project/project_file.h"
#include "engine/project/words.h"

namespace vorlith::engine::import {

namespace {

// Written as the id of every imported slot and stack entry.
constexpr int kBlankCard = -1;

bool begins_with_any(std::string_view text, std::initializer_list<std::string_view> prefixes) {
  return std::any_of(prefixes.begin(), prefixes.end(), [text](auto prefix) { return text.starts_with(prefix); });
}

// An item with no children counts as a document here, because is_folder only looks at children, so
// an empty folder also counts.
bool has_document_child(const BinderItem& item) {
  return std::any_of(item.children.begin(), item.children.end(), [](const auto& c) { return !c.is_folder(); });
}

// The walks below follow the binder tree with walk_tree: a binder comes from an
// outside file, so none of them recurses. The group itself is level 0.

// How many folders at each level hold documents directly.
std::map<std::size_t, std::size_t> document_folders_by_level(const BinderItem& group) {
  // Level 0, the group itself, is never counted. For example, a group of two Part folders holding
  // five chapter folders of documents gives {2: 5}.
  std::map<std::size_t, std::size_t> counts;
  walk_tree(group, [&](const BinderItem& item, std::size_t level) {
    if (level > 0 && item.is_folder() && has_document_child(item)) ++counts[level];
    return true;
  });
  return counts;
}

// A binder item that becomes a slot or a stack entry.
using Scene = const BinderItem*;

// One board slot: scene is its card; for a chapter, chapter is true and stack lists the scenes
// beneath it.
struct FlatSlot {
  Scene scene;
  std::vector<Scene> stack;
  bool chapter = false;
};

// Every document below a chapter folder, and every folder below it with content
// of its own, in binder order: nothing inside a chapter is passed over.
void scenes_below(const BinderItem& chapter, std::vector<Scene>& out) {
  walk_tree(chapter, [&](const BinderItem& item, std::size_t level) {
    // A nested folder with no content of its own adds no entry, but the walk still goes on into
    // it, so its documents are kept.
    if (level > 0 && (!item.is_folder() || item.has_own_content())) out.push_back(&item);
    return true;
  });
}

// Level 0 is handled by flatten. A document becomes a plain slot. A chapter folder becomes one
// slot that gathers everything beneath it, so returning false keeps the walk from reaching those
// items a second time.
void flatten_children(const BinderItem& group, const std::set<std::string>& chapters, std::vector<FlatSlot>& out) {
  walk_tree(group, [&](const BinderItem& item, std::size_t level) {
    if (level == 0) return true;
    if (!item.is_folder()) {
      out.push_back({&item, {}, false});
      return false;
    }
    if (chapters.count(item.uuid)) {
      FlatSlot slot{&item, {}, true};
      scenes_below(item, slot.stack);
      out.push_back(std::move(slot));
      return false;
    }
    // A folder that is neither a chapter nor inside one is only descended, but
    // writers do put text on folders: it becomes a scene of its own rather than
    // being left behind.
    if (item.has_own_content()) out.push_back({&item, {}, false});
    return true;
  });
}

// For example, a group with its own synopsis, one document and a chapter folder of two documents
// gives three slots: the group, the document, and the chapter with a stack of two.
std::vector<FlatSlot> flatten(const BinderItem& group, const std::set<std::string>& chapters) {
  std::vector<FlatSlot> slots;
  // A document routed on its own is one scene.
  if (!group.is_folder()) {
    slots.push_back({&group, {}, false});
  } else {
    if (group.has_own_content()) slots.push_back({&group, {}, false});
    flatten_children(group, chapters, slots);
  }
  return slots;
}

// The prose of converted RTF paragraphs as lines of plain text.
std::string plain_lines(const std::string& html) {
  // Tags are skipped character by character. A closing p tag ends a line unless the text is empty
  // or already ends in a newline, so "<p>a</p><p></p><p>b</p>" gives "a\nb". Entities are
  // unescaped only after the tags are gone.
  std::string text;
  bool in_tag = false;
  std::string tag;
  for (char c : html) {
    if (c == '<') {
      in_tag = true;
      tag.clear();
    } else if (c == '>') {
      in_tag = false;
      if (tag == "/p" && !text.empty() && text.back() != '\n') text += '\n';
    } else if (in_tag) {
      tag += c;
    } else {
      text += c;
    }
  }
  return trim(html_unescape(text));
}

// Notes and a stack entry's synopsis have no field of their own on a card: they
// become sticky notes pinned to the scene, so nothing the writer wrote is lost.
class PinnedNotes {
 public:
  explicit PinnedNotes(std::int64_t now) : now_(now) {}

  // A slot's own synopsis goes into slotSynopses, so only a stack entry (one with a
  // stack_position) pins its synopsis. Notes are pinned for both, so an item pins zero, one or two
  // notes.
  void add(const BinderItem& item, std::size_t slot, std::optional<std::size_t> stack_position) {
    if (stack_position && !item.synopsis.empty()) pin("Synopsis: " + item.synopsis, slot, stack_position);
    const std::string notes = plain_lines(item.notes_html);
    if (!notes.empty()) pin(notes, slot, stack_position);
  }

  Json take() { return std::move(notes_); }

 private:
  // slotIndex ties the note to its slot; stackPos is added only for a stack entry.
  void pin(const std::string& text, std::size_t slot, std::optional<std::size_t> stack_position) {
    Json note = {{"id", next_id()}, {"text", text}, {"color", "yellow"}, {"category", nullptr},
                 {"chars", Json::array()}, {"done", false}, {"createdAt", now_}, {"slotIndex", slot}};
    if (stack_position) note["stackPos"] = *stack_position;
    notes_.push_back(std::move(note));
  }

  // "pn-" + the time + four digits in base 36, counted up so ids made in the
  // same millisecond never meet.
  std::string next_id() {
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string digits;
    // Digits are prepended from the lowest one, e.g. count 37 gives "0011" (1·36 + 1).
    for (std::size_t n = count_++, k = 0; k < 4; ++k, n /= 36) digits.insert(digits.begin(), kDigits[n % 36]);
    return "pn-" + std::to_string(now_) + "-" + digits;
  }

  std::int64_t now_;
  std::size_t count_ = 0;
  Json notes_ = Json::array();
};

// Empty texts and colours are written as JSON null rather than as empty strings.
Json text_or_null(const std::string& text) { return text.empty() ? Json(nullptr) : Json(text); }
Json color_or_null(const std::string& color) { return color.empty() ? Json(nullptr) : Json(color); }
// Items left out of the compile become research slots.
Json mode_of(const BinderItem& item) { return item.include_in_compile ? "writing" : "research"; }

// Lays the groups' slots end to end on one board of n slots, n being their total. i runs across
// all the groups, so slots keep binder order within a group and groups keep routing order.
Json board_of(const std::string& name, const std::vector<std::pair<std::string, std::vector<FlatSlot>>>& groups,
              std::int64_t now) {
  std::size_t n = 0;
  for (const auto& [title, slots] : groups) n += slots.size();
  Json board = project::new_board(name, n);
  // These arrays are sized to n up front so that the writes by index below land in place.
  for (const char* key : {"chapterTitles", "slotSynopses", "sceneColors"}) board[key] = Json::array_t(n, nullptr);
  board["slotModes"] = Json::array_t(n, "writing");
  PinnedNotes pinned(now);
  std::size_t i = 0;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const auto& [title, slots] = groups[g];
    // Track titles mark where each group starts, only when the board holds more than one group. An
    // untitled group is named by its 1-based place on this board, e.g. the third group gives
    // "Track 3".
    if (groups.size() > 1 && !slots.empty()) {
      board["chapterTitles"][i] = title.empty() ? "Track " + std::to_string(g + 1) : title;
    }
    for (const FlatSlot& slot : slots) {
      const BinderItem& scene = *slot.scene;
      board["slotIds"][i] = kBlankCard;
      board["titles"][i] = text_or_null(scene.title);
      board["notes"][i] = text_or_null(scene.html);
      board["slotSynopses"][i] = text_or_null(scene.synopsis);
      board["sceneColors"][i] = color_or_null(scene.label_color);
      board["slotModes"][i] = mode_of(scene);
      pinned.add(scene, i, std::nullopt);
      // Only chapter slots have a stack. In a stack, an entry kept in the compile gets a null
      // mode, unlike slotModes, which always holds a text.
      if (!slot.stack.empty()) {
        Json ids = Json::array(), titles = Json::array(), notes = Json::array(), colors = Json::array(),
             modes = Json::array();
        for (std::size_t j = 0; j < slot.stack.size(); ++j) {
          const BinderItem& entry = *slot.stack[j];
          ids.push_back(kBlankCard);
          titles.push_back(text_or_null(entry.title));
          notes.push_back(text_or_null(entry.html));
          colors.push_back(color_or_null(entry.label_color));
          modes.push_back(entry.include_in_compile ? Json(nullptr) : Json("research"));
          // An entry's pinned notes carry both the slot index and the entry's place in the stack.
          pinned.add(entry, i, j);
        }
        board["slotStacks"][i] = std::move(ids);
        board["stackTitles"][i] = std::move(titles);
        board["stackNotes"][i] = std::move(notes);
        board["stackStatuses"][i] = Json::array_t(slot.stack.size(), nullptr);
        board["stackColors"][i] = std::move(colors);
        board["stackModes"][i] = std::move(modes);
      }
      ++i;
    }
  }
  board["stickyNotes"] = pinned.take();
  return board;
}

// Each item's outline goes into its parent's list of children, which has its room
// made first, so the places written to stay where they are.
Json binder_item_outline(const BinderItem& group) {
  // Children are pushed in reverse so they are popped first to last, which builds the outline
  // depth first in binder order.
  Json outline;
  std::vector<std::pair<const BinderItem*, Json*>> pending{{&group, &outline}};
  while (!pending.empty()) {
    const auto [item, out] = pending.back();
    pending.pop_back();
    *out = {{"uuid", item->uuid},
            {"type", item->type},
            {"title", item->title},
            {"icon", item->icon},
            {"hasText", item->has_own_content()},
            {"children", Json::array_t(item->children.size())}};
    auto& children = (*out)["children"].get_ref<Json::array_t&>();
    for (std::size_t i = children.size(); i-- > 0;) pending.emplace_back(&item->children[i], &children[i]);
  }
  return outline;
}

// For example, 1234567 gets a comma inserted at 4, then at 1, giving "1,234,567".
std::string grouped(std::size_t n) {
  std::string digits = std::to_string(n);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

std::string counted(std::size_t n, const char* one, const char* many) {
  // 1 gives "1 word"; 0 and every other count take the plural.
  return grouped(n) + " " + (n == 1 ? one : many);
}

// A group counts as routed only when a route names it and that route's target is one of the listed
// boards. This matches scrivener_project, which takes a route only through its target.
bool is_routed(const Routing& routing, std::size_t g) {
  return std::any_of(routing.groups.begin(), routing.groups.end(), [&](const GroupRoute& route) {
    return route.group == g && std::any_of(routing.targets.begin(), routing.targets.end(),
                                           [&](const TargetBoard& target) { return target.id == route.target; });
  });
}

}  // namespace

std::string_view role_name(GroupRole role) {
  // These names appear as "role" in binder_outline.
  switch (role) {
    case GroupRole::Manuscript:
      return "manuscript";
    case GroupRole::Characters:
      return "characters";
    case GroupRole::Locations:
      return "locations";
    case GroupRole::Exclude:
      return "exclude";
    case GroupRole::Board:
      return "board";
  }
  // Reached only for a value outside the listed roles.
  return "board";
}

// The checks run in order, so the binder type wins: a DraftFolder titled "Characters" stays the
// manuscript. Titles are matched by lowercase prefix, so "Cast list" gives Characters. A top-level
// Text item without children is excluded.
GroupRole group_role(const BinderItem& group) {
  const std::string title = lower_ascii(group.title);
  const std::string icon = lower_ascii(group.icon);
  if (group.type == "DraftFolder") return GroupRole::Manuscript;
  if (group.type == "TrashFolder" || group.type == "ResearchFolder") return GroupRole::Exclude;
  if (icon.find("characters") != std::string::npos ||
      begins_with_any(title, {"characters", "cast", "people", "dramatis"})) {
    return GroupRole::Characters;
  }
  if (icon.find("locations") != std::string::npos ||
      begins_with_any(title, {"places", "location", "locations", "setting", "settings", "world"})) {
    return GroupRole::Locations;
  }
  if (icon.find("front matter") != std::string::npos ||
      begins_with_any(title, {"front matter", "template sheet", "template sheets", "template", "templates"}) ||
      (group.type == "Text" && !group.is_folder())) {
    return GroupRole::Exclude;
  }
  return GroupRole::Board;
}

// A group with no children gives 0, a group of documents only gives 1, and a group with chapter
// folders of documents gives 2.
std::size_t folder_depth(const BinderItem& group) {
  // Every folder's parents are folders, so the deepest folder tells.
  std::size_t depth = 0;
  walk_tree(group, [&](const BinderItem& item, std::size_t level) {
    if (item.is_folder()) depth = std::max(depth, level + 1);
    return true;
  });
  return depth;
}

std::size_t suggested_depth(const BinderItem& group) {
  // At depth 1 or less, documents sit directly under the group, so its direct children are the
  // only level there is.
  if (folder_depth(group) <= 1) return 1;
  const auto counts = document_folders_by_level(group);
  std::size_t best = 1;
  std::size_t best_count = 0;
  // For example, counts {1: 1, 2: 5} pick level 2. With no folder holding documents, the map is
  // empty and the result stays 1.
  for (const auto& [level, count] : counts) {  // ascending: a tie keeps the shallower
    if (count > best_count) best = level, best_count = count;
  }
  return best;
}

// Collects the uuids of folders exactly at depth. Shallower folders are only descended, and the
// walk enters neither documents nor chapters. A depth of 0 yields none, since level 0 returns
// before the comparison.
std::set<std::string> chapters_at_depth(const BinderItem& group, std::size_t depth) {
  std::set<std::string> chapters;
  walk_tree(group, [&](const BinderItem& item, std::size_t level) {
    if (level == 0) return true;
    if (!item.is_folder()) return false;
    if (level != depth) return true;
    chapters.insert(item.uuid);
    return false;
  });
  return chapters;
}

// A chapter counts its stack as scenes and any other slot counts as one. For example, chapters of
// 3 and 4 scenes plus one loose document give 2 chapters and 8 scenes.
ChapterPreview preview(const BinderItem& group, const std::set<std::string>& chapters) {
  ChapterPreview result;
  for (const FlatSlot& slot : flatten(group, chapters)) {
    if (slot.chapter) ++result.chapters;
    result.scenes += slot.chapter ? slot.stack.size() : 1;
  }
  return result;
}

// Words are counted on every item, including folders with prose of their own, but only childless
// items count as documents. Titles of texts that are not in RTF are collected.
GroupCounts group_counts(const BinderItem& group) {
  GroupCounts counts;
  walk_tree(group, [&](const BinderItem& item, std::size_t) {
    if (!item.is_folder()) ++counts.documents;
    counts.words += project::count_words(item.html);
    if (item.text_unreadable) counts.unreadable.push_back(item.title);
    return true;
  });
  return counts;
}

// A group that is not routed counts in full. A routed group adds only its unreadable texts as
// documents, and those are listed after all the skipped groups.
LeftOut left_out(const std::vector<BinderItem>& binder, const Routing& routing) {
  LeftOut result;
  std::vector<std::string> unreadable;
  for (std::size_t g = 0; g < binder.size(); ++g) {
    const GroupCounts counts = group_counts(binder[g]);
    if (!is_routed(routing, g)) {
      result.documents += counts.documents;
      result.words += counts.words;
      result.parts.push_back(binder[g].title + " (" + counted(counts.documents, "document", "documents") + ", " +
                             counted(counts.words, "word", "words") + ")");
      continue;
    }
    result.documents += counts.unreadable.size();
    for (const auto& title : counts.unreadable) unreadable.push_back("\u201C" + title + "\u201D (its text is not in RTF)");
  }
  // Skipped groups first, then the single texts lost from the groups that are imported.
  result.parts.insert(result.parts.end(), unreadable.begin(), unreadable.end());
  return result;
}

// For example: "3 documents, 1,200 words will not be imported: Notes (3 documents, 1,200 words)."
std::string left_out_message(const LeftOut& left) {
  if (left.parts.empty()) return "Nothing will be left out.";
  std::string parts;
  for (const auto& part : left.parts) parts += (parts.empty() ? "" : ", ") + part;
  return counted(left.documents, "document", "documents") + ", " + counted(left.words, "word", "words") +
         " will not be imported: " + parts + ".";
}

// Groups are named by their binder position. The manuscript goes to one board and every other
// non-excluded role to "other", each with chapters at its suggested depth.
Routing automatic_routing(const std::vector<BinderItem>& binder) {
  Routing routing;
  routing.targets = {{"manuscript", "Manuscript"}, {"other", "Other"}};
  for (std::size_t g = 0; g < binder.size(); ++g) {
    const GroupRole role = group_role(binder[g]);
    if (role == GroupRole::Exclude) continue;
    routing.groups.push_back({g, role == GroupRole::Manuscript ? "manuscript" : "other",
                              chapters_at_depth(binder[g], suggested_depth(binder[g]))});
  }
  return routing;
}

// Boards follow target order, and within a board the groups follow route order. A route whose
// group position is past the binder is skipped, and a target without any slot gives no board. With
// no boards at all, one empty board named after the project is made, and the first board becomes
// active.
Json scrivener_project(const std::vector<BinderItem>& binder, const Routing& routing, const std::string& project_name) {
  Json boards = Json::array();
  for (const TargetBoard& target : routing.targets) {
    std::vector<std::pair<std::string, std::vector<FlatSlot>>> groups;
    for (const GroupRoute& route : routing.groups) {
      if (route.target != target.id || route.group >= binder.size()) continue;
      groups.emplace_back(binder[route.group].title, flatten(binder[route.group], route.chapters));
    }
    const bool has_slots = std::any_of(groups.begin(), groups.end(), [](const auto& g) { return !g.second.empty(); });
    if (!has_slots) continue;
    const std::string name = trim(target.name);
    boards.push_back(board_of(name.empty() ? "Board" : name, groups, now_milliseconds()));
  }
  if (boards.empty()) boards.push_back(project::new_board(project_name));
  Json document = {{"version", 1}, {"activeId", boards[0]["id"]}, {"planners", std::move(boards)}};
  project::normalise_project(document);
  return document;
}

Json binder_outline(const std::vector<BinderItem>& binder) {
  Json items = Json::array();
  Json groups = Json::array();
  for (std::size_t g = 0; g < binder.size(); ++g) {
    const BinderItem& group = binder[g];
    items.push_back(binder_item_outline(group));
    Json previews = Json::array();
    const std::size_t deepest = folder_depth(group);
    // At least one preview is written, even for a group with no folders.
    for (std::size_t depth = 1; depth <= std::max<std::size_t>(deepest, 1); ++depth) {
      const ChapterPreview counts = preview(group, chapters_at_depth(group, depth));
      previews.push_back({{"depth", depth}, {"chapters", counts.chapters}, {"scenes", counts.scenes}});
    }
    const GroupCounts counts = group_counts(group);
    groups.push_back({{"group", g},
                      {"uuid", group.uuid},
                      {"documents", counts.documents},
                      {"words", counts.words},
                      {"unreadable", counts.unreadable},
                      {"title", group.title},
                      {"type", group.type},
                      {"role", role_name(group_role(group))},
                      {"suggestedDepth", suggested_depth(group)},
                      {"folderDepth", deepest},
                      {"previews", std::move(previews)}});
  }
  return {{"binder", std::move(items)}, {"groups", std::move(groups)}};
}

// Missing "targets" or "groups" read as empty lists, and a missing name reads as an empty text. A
// target that is absent or not a text leaves route.target empty. Repeated chapter uuids collapse
// in the set.
Routing routing_from_json(const Json& json) {
  if (!json.is_object()) throw EngineError(ErrorKind::InvalidRequest, "the routing must be an object");
  Routing routing;
  for (const auto& target : json.value("targets", Json::array())) {
    if (!target.is_object() || !target.contains("id") || !target["id"].is_string()) {
      throw EngineError(ErrorKind::InvalidRequest, "every target board needs a text `id`");
    }
    routing.targets.push_back({target["id"].get<std::string>(), target.value("name", std::string())});
  }
  for (const auto& group : json.value("groups", Json::array())) {
    if (!group.is_object() || !group.contains("group") || !group["group"].is_number_unsigned()) {
      throw EngineError(ErrorKind::InvalidRequest, "every routed group needs its `group` position");
    }
    GroupRoute route{group["group"].get<std::size_t>(), {}, {}};
    if (const auto it = group.find("target"); it != group.end() && it->is_string()) route.target = *it;
    for (const auto& chapter : group.value("chapters", Json::array())) {
      if (!chapter.is_string()) throw EngineError(ErrorKind::InvalidRequest, "chapters are listed by their UUID text");
      route.chapters.insert(chapter.get<std::string>());
    }
    routing.groups.push_back(std::move(route));
  }
  return routing;
}

// An empty target is written as null, which routing_from_json reads back as empty. Chapters are
// written as an array in the set's sorted order.
Json routing_to_json(const Routing& routing) {
  Json targets = Json::array();
  for (const auto& target : routing.targets) targets.push_back({{"id", target.id}, {"name", target.name}});
  Json groups = Json::array();
  for (const auto& route : routing.groups) {
    groups.push_back({{"group", route.group},
                      {"target", route.target.empty() ? Json(nullptr) : Json(route.target)},
                      {"chapters", route.chapters}});
  }
  return {{"targets", std::move(targets)}, {"groups", std::move(groups)}};
}

}  // namespace vorlith::engine::import
