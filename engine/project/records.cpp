/*
 * Gives each record its empty value and reshapes stored values to match. Keys listed in
 * is_list_record are lists and all others objects; cmmState and charRelTree get fixed empty
 * members.
 */
#include "engine/project/records.h"

#include <nlohmann/json.hpp>

namespace vorlith::engine::project {

namespace {

bool is_list_record(std::string_view key) {
  return key == "storyQuestions" || key == "plantPayoffs" || key == "knowledgeItems" || key == "extraChars" ||
         key == "extraLocations" || key == "storyDateZones" || key == "customTemplates" || key == "snapshots" ||
         key == "trackOrder";
}

void ensure_member(Json& record, const char* member, Json empty) {
  // operator[] adds a missing member as null, and null never matches the wanted type, so missing
  // and mistyped members both get the empty value. For example, {"groups": 5} becomes {"groups":
  // [], "links": []}.
  Json& value = record[member];
  if (value.type() != empty.type()) value = std::move(empty);
}

}  // namespace

Json empty_record(std::string_view key) {
  if (key == "cmmState") return Json{{"groups", Json::array()}, {"links", Json::array()}};
  if (key == "charRelTree") {
    return Json{{"relationships", Json::array()},
                {"charTitles", Json::object()},
                {"nodePositions", Json::object()},
                {"clusters", Json::array()}};
  }
  return is_list_record(key) ? Json::array() : Json::object();
}

Json completed_record(std::string_view key, Json value) {
  Json empty = empty_record(key);
  // A top-level type mismatch discards the stored value: trackOrder stored as {} comes back as [].
  if (value.type() != empty.type()) return empty;
  if (key == "cmmState") {
    ensure_member(value, "groups", Json::array());
    ensure_member(value, "links", Json::array());
  } else if (key == "charRelTree") {
    ensure_member(value, "relationships", Json::array());
    ensure_member(value, "charTitles", Json::object());
    ensure_member(value, "nodePositions", Json::object());
    ensure_member(value, "clusters", Json::array());
  }
  return value;
}

}  // namespace vorlith::engine::project
