#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

namespace vorlith::engine::merge {

using Json = nlohmann::json;

// One difference a collaborator's file brings.
struct ChangeItem {
  std::string id;  // "0", "1", … in order of detection
  std::string kind;
  std::string label;
  std::vector<std::string> affected;  // entry or record ids, or slot indices as text
  std::optional<std::string> detail;
  // The record the item belongs to: the character or location name, or the board
  // id. Applying finds records by this, never by reading the label.
  std::optional<std::string> target;
  // A "slot-changed" item whose scenes the writer also changed after the
  // collaborator's copy was made: never ticked by default.
  bool conflict = false;
};

// Every difference `theirs` (a normalised project, usually a collaboration file)
// brings compared with `current`, in order of detection. Conflicts are marked
// only when `theirs` carries a `baseSnapshot`.
std::vector<ChangeItem> detect_changes(const Json& current, const Json& theirs);

Json to_json(const ChangeItem& item);
Json to_json(const std::vector<ChangeItem>& items);

// The badge of a kind: "ADD", "UPDATE" or "REPLACE".
std::string badge_of(const std::string& kind);

}  // namespace vorlith::engine::merge
