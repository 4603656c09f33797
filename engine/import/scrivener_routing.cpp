#include "engine/import/scrivener_routing.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>

#include "engine/common/text.h"
#include "engine/project/board.h"
#include "engine/project/project_file.h"

namespace vorlith::engine::import {

namespace {

constexpr int kBlankCard = -1;

bool begins_with_any(std::string_view text, std::initializer_list<std::string_view> prefixes) {
  return std::any_of(prefixes.begin(), prefixes.end(), [text](auto prefix) { return text.starts_with(prefix); });
}

bool has_document_child(const BinderItem& item) {
  return std::any_of(item.children.begin(), item.children.end(), [](const auto& c) { return !c.is_folder(); });
}

// Recursion below follows the binder tree, whose depth the XML reader bounds.
void count_document_folders(const BinderItem& item, std::size_t level, std::map<std::size_t, std::size_t>& counts) {
  for (const auto& child : item.children) {
    if (!child.is_folder()) continue;
    if (has_document_child(child)) ++counts[level];
    count_document_folders(child, level + 1, counts);
  }
}

void collect_chapters(const BinderItem& item, std::size_t level, std::size_t depth, std::set<std::string>& out) {
  for (const auto& child : item.children) {
    if (!child.is_folder()) continue;
    if (level == depth) {
      out.insert(child.uuid);
    } else {
      collect_chapters(child, level + 1, depth, out);
    }
  }
}

struct Scene {
  std::string title;
  std::string html;
};

struct FlatSlot {
  Scene scene;
  std::vector<Scene> stack;
  bool chapter = false;
};

void documents_below(const BinderItem& item, std::vector<Scene>& out) {
  for (const auto& child : item.children) {
    if (child.is_folder()) {
      documents_below(child, out);
    } else {
      out.push_back({child.title, child.html});
    }
  }
}

void flatten_children(const BinderItem& item, const std::set<std::string>& chapters, std::vector<FlatSlot>& out) {
  for (const auto& child : item.children) {
    if (!child.is_folder()) {
      out.push_back({{child.title, child.html}, {}, false});
    } else if (chapters.count(child.uuid)) {
      FlatSlot slot{{child.title, child.html}, {}, true};
      documents_below(child, slot.stack);
      out.push_back(std::move(slot));
    } else {
      // A folder that is neither a chapter nor inside one is only descended, but
      // writers do put text on folders: it becomes a scene of its own rather
      // than being left behind.
      if (!child.html.empty()) out.push_back({{child.title, child.html}, {}, false});
      flatten_children(child, chapters, out);
    }
  }
}

std::vector<FlatSlot> flatten(const BinderItem& group, const std::set<std::string>& chapters) {
  std::vector<FlatSlot> slots;
  // A document routed on its own is one scene.
  if (!group.is_folder()) {
    slots.push_back({{group.title, group.html}, {}, false});
  } else {
    if (!group.html.empty()) slots.push_back({{group.title, group.html}, {}, false});
    flatten_children(group, chapters, slots);
  }
  return slots;
}

Json text_or_null(const std::string& text) { return text.empty() ? Json(nullptr) : Json(text); }

Json board_of(const std::string& name, const std::vector<std::pair<std::string, std::vector<FlatSlot>>>& groups) {
  std::size_t n = 0;
  for (const auto& [title, slots] : groups) n += slots.size();
  Json board = project::new_board(name, n);
  board["chapterTitles"] = Json::array_t(n, nullptr);
  std::size_t i = 0;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const auto& [title, slots] = groups[g];
    if (groups.size() > 1 && !slots.empty()) {
      board["chapterTitles"][i] = title.empty() ? "Track " + std::to_string(g + 1) : title;
    }
    for (const FlatSlot& slot : slots) {
      board["slotIds"][i] = kBlankCard;
      board["titles"][i] = text_or_null(slot.scene.title);
      board["notes"][i] = text_or_null(slot.scene.html);
      if (!slot.stack.empty()) {
        Json ids = Json::array(), titles = Json::array(), notes = Json::array();
        for (const Scene& scene : slot.stack) {
          ids.push_back(kBlankCard);
          titles.push_back(text_or_null(scene.title));
          notes.push_back(text_or_null(scene.html));
        }
        board["slotStacks"][i] = std::move(ids);
        board["stackTitles"][i] = std::move(titles);
        board["stackNotes"][i] = std::move(notes);
        board["stackStatuses"][i] = Json::array_t(slot.stack.size(), nullptr);
      }
      ++i;
    }
  }
  return board;
}

Json binder_item_outline(const BinderItem& item) {
  Json children = Json::array();
  for (const auto& child : item.children) children.push_back(binder_item_outline(child));
  return {{"uuid", item.uuid},
          {"type", item.type},
          {"title", item.title},
          {"icon", item.icon},
          {"hasText", !item.html.empty()},
          {"children", std::move(children)}};
}

}  // namespace

std::string_view role_name(GroupRole role) {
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
  return "board";
}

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

std::size_t folder_depth(const BinderItem& group) {
  std::size_t deepest = 0;
  for (const auto& child : group.children) deepest = std::max(deepest, folder_depth(child));
  return group.is_folder() ? deepest + 1 : 0;
}

std::size_t suggested_depth(const BinderItem& group) {
  if (folder_depth(group) <= 1) return 1;
  std::map<std::size_t, std::size_t> counts;
  count_document_folders(group, 1, counts);
  std::size_t best = 1;
  std::size_t best_count = 0;
  for (const auto& [level, count] : counts) {  // ascending: a tie keeps the shallower
    if (count > best_count) best = level, best_count = count;
  }
  return best;
}

std::set<std::string> chapters_at_depth(const BinderItem& group, std::size_t depth) {
  std::set<std::string> chapters;
  collect_chapters(group, 1, depth, chapters);
  return chapters;
}

ChapterPreview preview(const BinderItem& group, const std::set<std::string>& chapters) {
  ChapterPreview result;
  for (const FlatSlot& slot : flatten(group, chapters)) {
    if (slot.chapter) ++result.chapters;
    result.scenes += slot.chapter ? slot.stack.size() : 1;
  }
  return result;
}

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
    boards.push_back(board_of(name.empty() ? "Board" : name, groups));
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
    for (std::size_t depth = 1; depth <= std::max<std::size_t>(deepest, 1); ++depth) {
      const ChapterPreview counts = preview(group, chapters_at_depth(group, depth));
      previews.push_back({{"depth", depth}, {"chapters", counts.chapters}, {"scenes", counts.scenes}});
    }
    groups.push_back({{"group", g},
                      {"uuid", group.uuid},
                      {"title", group.title},
                      {"type", group.type},
                      {"role", role_name(group_role(group))},
                      {"suggestedDepth", suggested_depth(group)},
                      {"folderDepth", deepest},
                      {"previews", std::move(previews)}});
  }
  return {{"binder", std::move(items)}, {"groups", std::move(groups)}};
}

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
