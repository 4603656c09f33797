#pragma once

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

// Tolerant reads of stored records: a missing or mistyped value reads as empty,
// never as an error, so one odd record cannot stop an export or a merge.
namespace vorlith::engine::project::json_read {

using Json = nlohmann::json;

inline const Json& null_json() {
  static const Json kNull;
  return kNull;
}

inline const Json& member(const Json& object, std::string_view key) {
  if (!object.is_object()) return null_json();
  const auto it = object.find(key);
  return it == object.end() ? null_json() : *it;
}

inline const Json& at(const Json& list, std::size_t i) {
  return list.is_array() && i < list.size() ? list[i] : null_json();
}

// The list itself, or an empty list when the value is not one: safe to iterate and
// to keep pointers into.
inline const Json& items(const Json& list) {
  static const Json kEmpty = Json::array();
  return list.is_array() ? list : kEmpty;
}

inline std::string text(const Json& value) { return value.is_string() ? value.get<std::string>() : std::string(); }

inline std::string text(const Json& object, std::string_view key) { return text(member(object, key)); }

// An id as text: strings as they are, numbers in their JSON form.
inline std::string id_text(const Json& id) { return id.is_string() ? id.get<std::string>() : id.dump(); }

inline bool contains(const Json& list, const Json& value) {
  return list.is_array() && std::find(list.begin(), list.end(), value) != list.end();
}

// The non-empty names of a list of names.
inline std::vector<std::string> names(const Json& list) {
  std::vector<std::string> out;
  if (!list.is_array()) return out;
  for (const auto& name : list) {
    if (name.is_string() && !name.get<std::string>().empty()) out.push_back(name.get<std::string>());
  }
  return out;
}

// A slot index, or -1 when the value is not one.
inline long slot_index(const Json& value) {
  if (value.is_number_integer() && value.get<long>() >= 0) return value.get<long>();
  if (value.is_number_float() && value.get<double>() >= 0) return static_cast<long>(value.get<double>());
  return -1;
}

}  // namespace vorlith::engine::project::json_read
