/*
 * Reduces a project to ids, name keys and hashes so that two projects can be compared without
 * walking their full contents. base_summary gathers these per record and then calls board_summary
 * for each board, which calls slot_hash for each slot. slot_hash joins a fixed sequence of
 * per-slot fields with NUL separators and hands the string to comparison_hash, so the order of
 * kPlainLeading and kAfterPhoto determines the hash. Photos enter only as presence flags.
 */
#include "engine/merge/base_summary.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string_view>

#include "engine/merge/comparison_hash.h"
#include "engine/project/json_read.h"

namespace vorlith::engine::merge {

namespace {

using namespace project::json_read;

// True when `list` is not an array or has no index i; field treats this the same as null.
bool missing(const Json& list, std::size_t i) { return !list.is_array() || i >= list.size(); }

// Null gives the empty string, a string gives its raw text and any other value its compact JSON,
// so null, a missing value and "" all compare equal.
std::string as_text(const Json& value) {
  if (value.is_null()) return {};
  if (value.is_string()) return value.get<std::string>();
  return compact_json(value);
}

// Hashes the compact JSON text of a value.
std::string hash_json(const Json& value) { return comparison_hash(compact_json(value)); }

Json keys_of(const Json& object) {
  Json keys = Json::array();
  if (object.is_object()) {
    for (const auto& [key, unused] : object.items()) keys.push_back(key);
  }
  return keys;
}

Json ids_of(const Json& list) {
  Json ids = Json::array();
  if (list.is_array()) {
    for (const auto& item : list) ids.push_back(member(item, "id"));
  }
  return ids;
}

// Maps each entry's id text to the hash of the whole entry; when entries share an id text, only
// the last hash is kept.
Json hashes_by_id(const Json& list) {
  Json hashes = Json::object();
  if (list.is_array()) {
    for (const auto& item : list) hashes[as_text(member(item, "id"))] = hash_json(item);
  }
  return hashes;
}

// name -> f(value) for every member of an object record.
template <typename F>
Json per_name(const Json& record, F&& f) {
  Json out = Json::object();
  if (record.is_object()) {
    for (const auto& [name, value] : record.items()) out[name] = f(value);
  }
  return out;
}

// Null, false, "" and zero are false; every array or object, even an empty one, is true.
bool truthy(const Json& value) {
  if (value.is_null()) return false;
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_string()) return !value.get<std::string>().empty();
  if (value.is_number()) return value.get<double>() != 0;
  return true;
}

// Per-slot list names in hash order before the photo flag. A "J:" prefix makes field hash the
// element's compact JSON instead of its text.
constexpr std::array<std::string_view, 18> kPlainLeading = {
    "slotIds",         "notes",         "titles",         "statuses",       "sceneColors",  "J:scenePurposes",
    "J:sceneChars",    "slotLocations", "slotDateValues", "slotDates",      "slotSynopses", "beatDescs",
    "slotChapterTags", "slotModes",     "slotPovChars",   "slotWordCounts", "J:slotSwt",    "slotActTags"};
// Names hashed after the photo flag, in this order.
constexpr std::array<std::string_view, 16> kAfterPhoto = {
    "J:slotCharMotivations", "chapterTitles",      "J:slotStacks",          "J:stackTitles",
    "J:stackNotes",          "J:stackStatuses",    "J:stackChars",          "J:stackColors",
    "J:stackLocations",      "J:stackPovChars",    "J:stackWordCounts",     "J:stackModes",
    "J:stackActTags",        "J:stackChapterTags", "J:stackChapterExclude", "J:stackDateValues"};

// Example: for "J:sceneChars" it reads list "sceneChars" and returns the compact JSON of element
// i, while for "titles" a string title is returned as raw text.
std::string field(const Json& board, std::string_view entry, std::size_t i) {
  const bool as_json = entry.substr(0, 2) == "J:";
  const Json& list = member(board, as_json ? entry.substr(2) : entry);
  if (missing(list, i)) return {};
  return as_json ? compact_json(list[i]) : as_text(list[i]);
}

// The slot count comes from the length of slotIds, so slots past it in other lists are not hashed.
Json board_summary(const Json& board) {
  const Json& slots = member(board, "slotIds");
  const std::size_t count = slots.is_array() ? slots.size() : 0;
  Json hashes = Json::array();
  for (std::size_t i = 0; i < count; ++i) hashes.push_back(slot_hash(board, i));
  // NUL separators keep ["ab","c"] and ["a","bc"] from joining into the same text.
  const std::string nul(1, '\0');
  std::string chapter_structure = compact_json(member(board, "chapterOrder"));
  for (const char* key : {"chapterSlotOrder", "chapterBeatOrder", "chapterColorMap", "chapterTitles"}) {
    chapter_structure += nul + compact_json(member(board, key));
  }
  // actMarkers and actLabels are kept as JSON text rather than hashed, while the other compared
  // parts are hashes, id lists or raw values.
  return {{"id", member(board, "id")},
          {"name", member(board, "name")},
          {"slotCount", count},
          {"slotHashes", std::move(hashes)},
          {"actMarkersJson", compact_json(member(board, "actMarkers"))},
          {"actLabelsJson", compact_json(member(board, "actLabels"))},
          {"plannerNotesHash", comparison_hash(as_text(member(board, "plannerNotes")))},
          {"writingStyle", member(board, "writingStyle")},
          {"chapterStructureHash", comparison_hash(chapter_structure)},
          {"stickyNoteIds", ids_of(member(board, "stickyNotes"))},
          {"targetWordCount", member(board, "targetWordCount")},
          {"actZonesHash", comparison_hash(compact_json(member(board, "actZones")) + nul +
                                           compact_json(member(board, "actZoneBoundaries")))},
          {"storyMarkersHash", hash_json(member(board, "storyMarkers"))}};
}

}  // namespace

// Each part ends with a NUL, so an empty field still keeps its place and shifts nothing after it.
std::string slot_hash(const Json& board, std::size_t i) {
  std::string joined;
  auto add = [&joined](const std::string& part) {
    joined += part;
    joined += '\0';
  };
  for (const auto entry : kPlainLeading) add(field(board, entry, i));
  // Only whether a slot photo is set enters the hash, so swapping one photo for another leaves the
  // hash unchanged.
  add(truthy(at(member(board, "slotPhotos"), i)) ? "1" : "0");
  for (const auto entry : kAfterPhoto) add(field(board, entry, i));
  const Json& photos = at(member(board, "stackPhotos"), i);
  if (photos.is_array()) {
    Json flags = Json::array();
    // Example: stack photos [data, null] add ["1","0"] with no trailing NUL, and a non-array adds
    // nothing.
    for (const auto& photo : photos) flags.push_back(truthy(photo) ? "1" : "0");
    joined += compact_json(flags);
  }
  // These hashes are compared with those stored in a collaborator's baseSnapshot. Both sides must
  // therefore build them with the same fields, order and encoding, or every slot compares as
  // changed.
  return comparison_hash(joined);
}

// Missing lists and records default to empty arrays or objects, so detect_changes can index both
// summaries alike. A missing storyDateZones is hashed as [] and a missing chapterActMap as {}, so
// absent and empty compare equal.
Json base_summary(const Json& d) {
  const Json& profiles = member(d, "charProfiles");
  const Json& locations = member(d, "locationProfiles");
  const Json& cmm = member(d, "cmmState");
  const auto entry_ids = [](const Json& list) { return ids_of(list); };
  Json summary = {
      {"charKeys", keys_of(profiles)},
      {"charEntryIds", per_name(profiles, entry_ids)},
      {"charNoteHashes", Json::object()},
      {"charBioHashes", Json::object()},
      {"charFactIds", per_name(member(d, "charFacts"), entry_ids)},
      {"charBackstoryIds", per_name(member(d, "charBackstory"), entry_ids)},
      {"charColorValues", member(d, "charColors").is_object() ? member(d, "charColors") : Json::object()},
      {"charPhotoPresent", per_name(member(d, "charPhotos"), [](const Json& p) { return truthy(p); })},
      {"extraCharKeys", member(d, "extraChars").is_array() ? member(d, "extraChars") : Json::array()},
      {"extraLocationKeys", member(d, "extraLocations").is_array() ? member(d, "extraLocations") : Json::array()},
      {"locationKeys", keys_of(locations)},
      {"locationEntryIds", per_name(locations, [](const Json& l) { return ids_of(member(l, "entries")); })},
      {"locationNoteHashes",
       per_name(locations, [](const Json& l) { return comparison_hash(as_text(member(l, "notes"))); })},
      {"locationPhotoPresent", per_name(locations, [](const Json& l) { return truthy(member(l, "photo")); })},
      {"sqIds", ids_of(member(d, "storyQuestions"))},
      {"sqHashes", hashes_by_id(member(d, "storyQuestions"))},
      {"ppIds", ids_of(member(d, "plantPayoffs"))},
      {"ppHashes", hashes_by_id(member(d, "plantPayoffs"))},
      {"cmmGroupIds", ids_of(member(cmm, "groups"))},
      {"cmmLinkIds", ids_of(member(cmm, "links"))},
      {"cmmFocusItemIds", ids_of(member(cmm, "focusItems"))},
      {"charRelTreeHash", hash_json(member(d, "charRelTree"))},
      {"knowledgeItemIds", ids_of(member(d, "knowledgeItems"))},
      {"knowledgeItemHashes", hashes_by_id(member(d, "knowledgeItems"))},
      {"arcSnapshotIds", ids_of(member(d, "snapshots"))},
      {"customTemplateIds", ids_of(member(d, "customTemplates"))},
      {"beatSnapshotKeys", keys_of(member(d, "beatSnapshots"))},
      {"storyDateZonesHash",
       hash_json(member(d, "storyDateZones").is_null() ? Json::array() : member(d, "storyDateZones"))},
      {"chapterActMapHash",
       hash_json(member(d, "chapterActMap").is_null() ? Json::object() : member(d, "chapterActMap"))},
  };
  // Note and bio hashes are built only for names with a charProfiles member; notes or bios kept
  // under other names are not summarised.
  if (profiles.is_object()) {
    for (const auto& [name, unused] : profiles.items()) {
      // Notes are hashed as text and bios as compact JSON, so a missing note and an empty-string
      // note hash the same.
      summary["charNoteHashes"][name] = comparison_hash(as_text(member(member(d, "charNotes"), name)));
      summary["charBioHashes"][name] = hash_json(member(member(d, "charBios"), name));
    }
  }
  Json ids = Json::array();
  Json boards = Json::object();
  // A non-array planners gives no boards. When board ids repeat, every id appears in plannerIds,
  // but the later board's summary replaces the earlier one.
  for (const auto& board : member(d, "planners").is_array() ? member(d, "planners") : Json::array()) {
    ids.push_back(member(board, "id"));
    boards[as_text(member(board, "id"))] = board_summary(board);
  }
  summary["plannerIds"] = std::move(ids);
  summary["planners"] = std::move(boards);
  return summary;
}

}  // namespace vorlith::engine::merge
