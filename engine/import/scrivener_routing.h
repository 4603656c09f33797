#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/import/scrivener_binder.h"

namespace vorlith::engine::import {

using Json = nlohmann::json;

// What a top-level binder item is for, which decides where it goes by default.
enum class GroupRole { Manuscript, Characters, Locations, Exclude, Board };

std::string_view role_name(GroupRole role);  // "manuscript", "characters", …
GroupRole group_role(const BinderItem& group);

// How deep a group's folders go below it (0 for a document, 1 when its children
// are all documents).
std::size_t folder_depth(const BinderItem& group);
// The level (1 = the group's children) with the most folders that directly hold
// a document; the shallower level on a tie, 1 for a group at most one level deep.
std::size_t suggested_depth(const BinderItem& group);
// The UUIDs of the folders at that level, the chapters of automatic mode.
std::set<std::string> chapters_at_depth(const BinderItem& group, std::size_t depth);

struct ChapterPreview {
  std::size_t chapters = 0;
  std::size_t scenes = 0;  // documents: stack entries and slots of their own
};
ChapterPreview preview(const BinderItem& group, const std::set<std::string>& chapters);

// What a group holds: its documents (items without children), the words of all
// its texts, and the titles of the items whose text could not be read.
struct GroupCounts {
  std::size_t documents = 0;
  std::size_t words = 0;
  std::vector<std::string> unreadable;
};
GroupCounts group_counts(const BinderItem& group);

struct TargetBoard {
  std::string id;
  std::string name;
};

struct GroupRoute {
  std::size_t group = 0;           // position among the top-level binder items
  std::string target;              // a target board's id; empty to skip the group
  std::set<std::string> chapters;  // UUIDs of the folders that become chapters
};

struct Routing {
  std::vector<TargetBoard> targets;
  std::vector<GroupRoute> groups;  // groups not listed are skipped
};

// What an import with this routing leaves out: every group not routed to a
// board, and every routed document whose text could not be read.
struct LeftOut {
  std::size_t documents = 0;
  std::size_t words = 0;
  std::vector<std::string> parts;  // "Research (2 documents, 310 words)", …
};
LeftOut left_out(const std::vector<BinderItem>& binder, const Routing& routing);
// "N documents, M words will not be imported: …." or "Nothing will be left out.";
// the routing dialog words it the same way.
std::string left_out_message(const LeftOut& left);

// "Manuscript" and "Other"; manuscript groups to the first, excluded ones
// skipped, the rest to the second, each with the chapters of its suggested depth.
Routing automatic_routing(const std::vector<BinderItem>& binder);

// The normalised project: one board per target that receives slots, in the order
// of the targets, or one new board named after the project when none does. Each
// scene keeps its synopsis (a slot's in slotSynopses), its label colour, and its
// include-in-compile flag (excluded scenes are research scenes); notes, and the
// synopses of stack entries, become sticky notes pinned to their scene.
Json scrivener_project(const std::vector<BinderItem>& binder, const Routing& routing, const std::string& project_name);

// The binder and its groups as the routing dialog shows them (texts left out),
// each group with its document and word counts and its unreadable items.
Json binder_outline(const std::vector<BinderItem>& binder);
// Reads {targets: [{id, name}], groups: [{group, target, chapters}]}; throws
// EngineError (InvalidRequest) naming what is wrong.
Routing routing_from_json(const Json& routing);
Json routing_to_json(const Routing& routing);

}  // namespace vorlith::engine::import
