/*
 * Builds a merged project by copying the current project and applying each ticked ChangeItem from
 * the collaborator's project, one at a time and in the given order. apply_merge makes a Merger,
 * and its run dispatches each item on its kind string. Helpers append entries by id, replace
 * entries by id, copy one named member, or overwrite a whole record. Boards are matched on both
 * sides by the id_text of their "id". Slot edits and structure edits record the board id in
 * touched_, and only after every item is applied does run pass each touched board once to
 * project::complete_board.
 */
#include "engine/merge/apply_merge.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string_view>

#include "engine/project/board.h"
#include "engine/project/json_read.h"

namespace vorlith::engine::merge {

namespace {

using namespace project::json_read;

// Every list a board keeps per slot, stacks included.
constexpr std::array<std::string_view, 36> kPerSlotLists = {"slotIds",
                                                            "notes",
                                                            "titles",
                                                            "statuses",
                                                            "beatDescs",
                                                            "sceneColors",
                                                            "scenePurposes",
                                                            "sceneChars",
                                                            "chapterTitles",
                                                            "slotLocations",
                                                            "slotCharMotivations",
                                                            "slotPovChars",
                                                            "slotChapterTags",
                                                            "slotWordCounts",
                                                            "slotPhotos",
                                                            "slotSynopses",
                                                            "slotModes",
                                                            "slotActTags",
                                                            "slotSwt",
                                                            "slotDates",
                                                            "slotDateValues",
                                                            "slotStacks",
                                                            "stackTitles",
                                                            "stackNotes",
                                                            "stackStatuses",
                                                            "stackChars",
                                                            "stackColors",
                                                            "stackPhotos",
                                                            "stackLocations",
                                                            "stackPovChars",
                                                            "stackWordCounts",
                                                            "stackModes",
                                                            "stackActTags",
                                                            "stackChapterTags",
                                                            "stackChapterExclude",
                                                            "stackDateValues"};

// Returns a pointer into project["planners"] that stays valid only until that array changes, or
// nullptr when no board's id text matches.
Json* board_with_id(Json& project, const std::string& id) {
  for (auto& board : project["planners"]) {
    if (id_text(member(board, "id")) == id) return &board;
  }
  return nullptr;
}

// Finds the collaborator's board whose id text equals id and points into the const `theirs`, or
// returns nullptr.
const Json* their_board(const Json& theirs, const std::string& id) {
  for (const auto& board : member(theirs, "planners")) {
    if (id_text(member(board, "id")) == id) return &board;
  }
  return nullptr;
}

// Appends the entries of `from` whose ids are listed and that `to` lacks.
void append_listed(Json& to, const Json& from, const std::vector<std::string>& ids) {
  // A non-array `to` is reset to an empty list even when `from` holds nothing, so the target
  // becomes a list either way.
  if (!to.is_array()) to = Json::array();
  if (!from.is_array()) return;
  for (const auto& entry : from) {
    const Json& id = member(entry, "id");
    // An entry is taken only when its id text is among the ticked ids; example: ids {"a7"}, from
    // [{id:"a7"},{id:"b2"}] and an empty `to` give `to` = [{id:"a7"}].
    if (std::find(ids.begin(), ids.end(), id_text(id)) == ids.end()) continue;
    // Presence is checked on the raw id value, so an id already in `to`, or repeated in `from`
    // after its first copy, is not appended twice.
    const bool present = std::any_of(to.begin(), to.end(), [&](const Json& e) { return member(e, "id") == id; });
    if (!present) to.push_back(entry);
  }
}

// Overwrites in place the entries of `to` whose id text is listed with the entry of `from`
// carrying the same id. Listed ids that `to` lacks are not added, and if either side is not an
// array, `to` is left untouched.
void replace_listed(Json& to, const Json& from, const std::vector<std::string>& ids) {
  if (!to.is_array() || !from.is_array()) return;
  for (auto& entry : to) {
    if (std::find(ids.begin(), ids.end(), id_text(member(entry, "id"))) == ids.end()) continue;
    // Every matching replacement is assigned in turn, so if `from` repeats an id the last one
    // wins.
    for (const auto& replacement : from) {
      if (member(replacement, "id") == member(entry, "id")) entry = replacement;
    }
  }
}

// Copies theirs[record][name] into the project's record, creating the record object when it is not
// one.
void take_named(Json& project, const Json& theirs, const char* record, const std::string& name) {
  const Json& value = member(member(theirs, record), name);
  // A null value from theirs returns early, so a name missing there never erases the current
  // value.
  if (value.is_null()) return;
  if (!project[record].is_object()) project[record] = Json::object();
  project[record][name] = value;
}

// Appends a name to a name list unless it is already present, turning a non-array into an empty
// list first.
void add_name(Json& list, const std::string& name) {
  if (!list.is_array()) list = Json::array();
  if (!contains(list, name)) list.push_back(name);
}

// Copies slot i of the collaborator's board `from` into every per-slot list of `board`, first
// growing the lists when i lies past this board's slot count.
void patch_slot(Json& board, const Json& from, std::size_t i) {
  const std::size_t n = project::slot_count(board);
  if (i >= n) {
    // Grow every list together so the board never holds lists of two lengths.
    for (const auto key : kPerSlotLists) {
      Json& list = board[std::string(key)];
      // Lists the board lacks stay absent here and are created below only if theirs has a non-null
      // value for slot i.
      if (!list.is_array()) continue;
      while (list.size() <= i) list.push_back(key == "slotModes" ? Json("writing") : Json(nullptr));
    }
  }
  // Sets the length of a list created fresh. Example: n = 3 and i = 5 give 6, and after the growth
  // above the existing lists are 6 long. Slots 3 and 4 are padded with null, or "writing" in
  // slotModes, and are not filled from theirs unless they are listed too.
  const std::size_t length = std::max(n, i + 1);
  for (const auto key : kPerSlotLists) {
    const Json& source = member(from, key);
    // A list theirs lacks, or one too short to reach i, yields null, and that null then overwrites
    // this board's value at i.
    const Json value = source.is_array() && i < source.size() ? source[i] : Json(nullptr);
    Json& list = board[std::string(key)];
    if (!list.is_array()) {
      if (value.is_null()) continue;
      list = Json::array_t(length, nullptr);
    }
    // On an array shorter than i + 1, nlohmann's non-const operator[] pads with null up to i
    // before assigning.
    list[i] = value;
  }
}

// Holds a private copy of the current project, a reference to theirs that must outlive it, and
// touched_. Because run moves project_ out, each Merger serves one run.
class Merger {
 public:
  Merger(const Json& current, const Json& theirs) : project_(current), theirs_(theirs) {}

  // Later items see the effects of earlier ones, so a board added by "board-new" can then take
  // "slot-changed" patches in the same run.
  Json run(const std::vector<ChangeItem>& ticked) {
    for (const auto& item : ticked) apply(item);
    for (auto& board : project_["planners"]) {
      // Each touched board is completed once, after every item, rather than after each patch.
      if (touched_.count(id_text(member(board, "id")))) project::complete_board(board);
    }
    return std::move(project_);
  }

 private:
  // Kinds not matched below are ignored. A missing target becomes the empty string, which is then
  // looked up like any other name or board id.
  void apply(const ChangeItem& item) {
    const std::string& k = item.kind;
    const std::string target = item.target.value_or("");
    if (k == "char-new") {
      new_character(target);
    } else if (k == "char-entries") {
      // operator[] creates charProfiles and the name's member when they are absent, and
      // append_listed turns that member into a list.
      append_listed(project_["charProfiles"][target], member(member(theirs_, "charProfiles"), target), item.affected);
    } else if (k == "char-facts") {
      append_listed(project_["charFacts"][target], member(member(theirs_, "charFacts"), target), item.affected);
    } else if (k == "char-backstory") {
      append_listed(project_["charBackstory"][target], member(member(theirs_, "charBackstory"), target), item.affected);
    } else if (k == "char-bio" || k == "char-notes" || k == "char-color" || k == "char-photo") {
      static const std::map<std::string, const char*> kRecord = {{"char-bio", "charBios"},
                                                                 {"char-notes", "charNotes"},
                                                                 {"char-color", "charColors"},
                                                                 {"char-photo", "charPhotos"}};
      take_named(project_, theirs_, kRecord.at(k), target);
    } else if (k == "loc-new") {
      // The whole location profile is taken, and the name joins extraLocations only when theirs
      // lists it there.
      take_named(project_, theirs_, "locationProfiles", target);
      if (contains(member(theirs_, "extraLocations"), target)) add_name(project_["extraLocations"], target);
    } else if (k == "loc-entries") {
      append_listed(project_["locationProfiles"][target]["entries"],
                    member(member(member(theirs_, "locationProfiles"), target), "entries"), item.affected);
    } else if (k == "loc-notes" || k == "loc-photo") {
      const char* field = k == "loc-notes" ? "notes" : "photo";
      const Json& value = member(member(member(theirs_, "locationProfiles"), target), field);
      // Only a non-null value overwrites, so a field theirs lacks keeps its current value.
      if (!value.is_null()) project_["locationProfiles"][target][field] = value;
    } else if (k == "sq-new" || k == "pp-new" || k == "ki-new") {
      const char* list = record_list(k);
      append_listed(project_[list], member(theirs_, list), item.affected);
    } else if (k == "sq-changed" || k == "pp-changed" || k == "ki-changed") {
      const char* list = record_list(k);
      replace_listed(project_[list], member(theirs_, list), item.affected);
    } else if (k == "cmm-group-new" || k == "cmm-link-new" || k == "cmm-focus-new") {
      const char* list = k == "cmm-group-new" ? "groups" : k == "cmm-link-new" ? "links" : "focusItems";
      append_listed(project_["cmmState"][list], member(member(theirs_, "cmmState"), list), item.affected);
    } else if (k == "rel-changed") {
      // These three records are replaced wholesale by theirs, with no merging of their parts.
      project_["charRelTree"] = member(theirs_, "charRelTree");
    } else if (k == "timeline") {
      project_["storyDateZones"] = member(theirs_, "storyDateZones");
    } else if (k == "chapter-act-map") {
      project_["chapterActMap"] = member(theirs_, "chapterActMap");
    } else if (k == "board-new") {
      const Json* board = their_board(theirs_, target);
      // The board is appended whole, and only when no board here has that id, so a repeated item
      // adds nothing.
      if (board && !board_with_id(project_, target)) project_["planners"].push_back(*board);
    } else if (k == "board-structure") {
      board_structure(target);
    } else if (k == "slot-changed") {
      Json* board = board_with_id(project_, target);
      const Json* from = their_board(theirs_, target);
      if (!board || !from) return;
      // affected holds slot indices as text. std::stoul throws std::invalid_argument on
      // non-numeric text, and the exception propagates out of apply_merge.
      for (const auto& index : item.affected) patch_slot(*board, *from, std::stoul(index));
      // The board is marked even when affected is empty, so run still completes it.
      touched_.insert(target);
    }
  }

  // Chooses the list by the kind's prefix; any kind not starting with "sq-" or "pp-" maps to
  // knowledgeItems.
  static const char* record_list(const std::string& kind) {
    if (kind.rfind("sq-", 0) == 0) return "storyQuestions";
    if (kind.rfind("pp-", 0) == 0) return "plantPayoffs";
    return "knowledgeItems";
  }

  // Sets the profile list to theirs, or to an empty list when theirs has none, which replaces any
  // profile already held under that name. The other six records are copied per name and skip
  // nulls.
  void new_character(const std::string& name) {
    const Json& entries = member(member(theirs_, "charProfiles"), name);
    project_["charProfiles"][name] = entries.is_array() ? entries : Json::array();
    for (const char* record : {"charNotes", "charBios", "charFacts", "charBackstory", "charColors", "charPhotos"}) {
      take_named(project_, theirs_, record, name);
    }
    if (contains(member(theirs_, "extraChars"), name)) add_name(project_["extraChars"], name);
  }

  // Copies the five structure keys of theirs wholesale, then fits theirs' chapterTitles to this
  // board's own slot count.
  void board_structure(const std::string& id) {
    Json* board = board_with_id(project_, id);
    const Json* from = their_board(theirs_, id);
    if (!board || !from) return;
    for (const char* key : {"actMarkers", "actLabels", "chapterOrder", "chapterSlotOrder", "chapterColorMap"}) {
      (*board)[key] = member(*from, key);
    }
    // Track labels are per slot: take theirs for the slots this board has.
    const std::size_t n = project::slot_count(*board);
    const Json& labels = member(*from, "chapterTitles");
    Json fitted = Json::array_t(n, nullptr);
    // Example: with 4 slots here, 6 labels from theirs keep the first 4, while 2 labels give [l0,
    // l1, null, null].
    for (std::size_t i = 0; i < n && labels.is_array() && i < labels.size(); ++i) fitted[i] = labels[i];
    (*board)["chapterTitles"] = std::move(fitted);
    touched_.insert(id);
  }

  // Copy of the current project, built at construction and moved out by run.
  Json project_;
  const Json& theirs_;
  // Ids of boards to complete after all items; a set, so each board is completed once.
  std::set<std::string> touched_;
};

}  // namespace

// The Merger and its reference to theirs live only for this call.
Json apply_merge(const Json& current, const Json& theirs, const std::vector<ChangeItem>& ticked) {
  return Merger(current, theirs).run(ticked);
}

}  // namespace vorlith::engine::merge
