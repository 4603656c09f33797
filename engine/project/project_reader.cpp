/*
 * Reads a project file into the normalised project: read_project and read_project_file parse the
 * text, turn parser failures into ProjectFileError, then call normalise_project. normalise_project
 * checks depth, object shape and a usable version, then moves each known member out of the
 * document into a new object, completing boards through complete_board and records through
 * completed_record. Members it does not take are dropped when the document is replaced.
 * read_project_file adds the path to format errors but lets file access errors through unchanged.
 */
#include <nlohmann/json.hpp>

#include <cmath>

#include "engine/project/board.h"
#include "engine/project/colors.h"
#include "engine/project/json_text.h"
#include "engine/project/project_file.h"
#include "engine/project/records.h"

namespace vorlith::engine::project {

namespace {

std::string message_for(ProjectFileError::Problem problem) {
  // Only unreadable text gets the corruption message; a missing version and too deep nesting both
  // show the invalid-file message.
  return problem == ProjectFileError::Problem::Unreadable ? kUnreadableFileMessage : kInvalidFileMessage;
}

ProjectFileError syntax_error(const JsonSyntaxError& error) {
  return ProjectFileError(error.cause() == JsonSyntaxError::Cause::TooDeep ? ProjectFileError::Problem::TooDeep
                                                                           : ProjectFileError::Problem::Unreadable,
                          error.what());
}

// The interface's own test for a usable version: any value but a missing one,
// null, false, 0, NaN or "".
bool is_truthy(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
      return false;
    case Json::value_t::boolean:
      return value.get<bool>();
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      // Any nonzero value stays nonzero in int64, so unsigned values are tested the same way.
      return value.get<std::int64_t>() != 0;
    case Json::value_t::number_float: {
      const double number = value.get<double>();
      return number != 0 && !std::isnan(number);
    }
    case Json::value_t::string:
      return !value.get_ref<const std::string&>().empty();
    default:
      // Objects and lists count as usable, so {"version": []} is read as a project.
      return true;
  }
}

bool is_index_part(std::string_view part) {
  // An index part is "x" or a run of digits: "12" passes, "", "a" and "-1" do not.
  if (part == "x") return true;
  if (part.empty()) return false;
  for (const char c : part) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

Json take(Json& document, std::string_view key) {
  const auto it = document.find(key);
  // The member is moved out and left null in the document; a missing one reads as null.
  return it == document.end() ? Json() : std::move(*it);
}

Json boards_of(Json& document) {
  Json boards = Json::array();
  Json stored = take(document, "planners");
  if (stored.is_array()) {
    for (auto& board : stored) {
      // Entries that are not objects are dropped before completion.
      if (board.is_object()) boards.push_back(std::move(board));
    }
  }
  if (boards.empty()) boards.push_back(new_board());
  return boards;
}

std::size_t active_index(const Json& boards, const Json& active_id) {
  if (active_id.is_string()) {
    for (std::size_t i = 0; i < boards.size(); ++i) {
      const auto id = boards[i].find("id");
      // JSON equality, so a number id never matches a string activeId.
      if (id != boards[i].end() && *id == active_id) return i;
    }
  }
  // A missing, non-string or unknown activeId selects the first board.
  return 0;
}

Json character_colors(Json stored) {
  Json colors = completed_record("charColors", std::move(stored));
  for (auto& [name, color] : colors.items()) {
    if (color.is_string() && is_old_character_color(color.get_ref<const std::string&>())) {
      // Colours of the first palette are replaced by the name's hash colour: "Anna" becomes
      // #8898aa.
      color = default_character_color(name);
    }
  }
  return colors;
}

Json beat_snapshots(Json stored) {
  Json kept = Json::object();
  // A store that is not an object reads as {}.
  if (!stored.is_object()) return kept;
  for (auto& [key, versions] : stored.items()) {
    if (versions.is_array() && is_beat_snapshot_key(key)) kept[key] = std::move(versions);
  }
  return kept;
}

const char* type_name_of(const Json& value) { return value.type_name(); }

}  // namespace

ProjectFileError::ProjectFileError(Problem problem, std::string detail)
    : EngineError(ErrorKind::InvalidInput, message_for(problem), std::move(detail)), problem_(problem) {}

bool is_beat_snapshot_key(std::string_view key) {
  constexpr std::string_view kPrefix = "vl:snap:";
  if (!key.starts_with(kPrefix)) return false;
  key.remove_prefix(kPrefix.size());
  const auto colon = key.find(':');
  if (colon == std::string_view::npos) return false;
  // "vl:snap:3:x" passes; "vl:snap:1:2:3" fails because "2:3" is not an index part, and
  // "vl:snap::1" because its first part is empty.
  return is_index_part(key.substr(0, colon)) && is_index_part(key.substr(colon + 1));
}

void normalise_project(Json& document) {
  // Checked first, because documents handed in by other readers may not have passed through the
  // parser's own limit.
  if (nested_too_deeply(document)) {
    throw ProjectFileError(ProjectFileError::Problem::TooDeep,
                           "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
  }
  if (!document.is_object()) {
    throw ProjectFileError(ProjectFileError::Problem::Unreadable,
                           std::string("the file holds a JSON ") + type_name_of(document) + ", not an object");
  }
  const auto version = document.find("version");
  if (version == document.end()) {
    throw ProjectFileError(ProjectFileError::Problem::NotAProject, "`version` is missing");
  }
  if (!is_truthy(*version)) {
    throw ProjectFileError(ProjectFileError::Problem::NotAProject, "`version` is " + version->dump());
  }

  Json project = Json::object();
  Json boards = boards_of(document);
  const std::size_t active = active_index(boards, take(document, "activeId"));
  // The top-level photo lists are the active board's, and win over its record.
  for (const char* key : {"slotPhotos", "stackPhotos"}) {
    Json photos = take(document, key);
    // Photos that are not lists are ignored and the board's own lists stay.
    if (photos.is_array()) boards[active][key] = std::move(photos);
  }
  for (auto& board : boards) complete_board(board);
  // Copied from the chosen board after complete_board has run on it.
  project["activeId"] = boards[active]["id"];
  project["planners"] = std::move(boards);

  for (const auto key : kProjectRecords) {
    Json stored = take(document, key);
    project[std::string(key)] =
        key == "charColors" ? character_colors(std::move(stored)) : completed_record(key, std::move(stored));
  }
  for (const char* key : {"snapshots", "trackOrder"}) project[key] = completed_record(key, take(document, key));
  project["beatSnapshots"] = beat_snapshots(take(document, "beatSnapshots"));
  for (const char* key : {"collaborator", "baseSnapshot"}) {
    Json value = take(document, key);
    // Null or absent values are left out, so an ordinary project has neither key.
    if (!value.is_null()) project[key] = std::move(value);
  }
  // Anything the steps above did not take is discarded here.
  document = std::move(project);
}

Json read_project(std::string_view text) {
  Json document;
  try {
    document = parse_json(text);
  } catch (const JsonSyntaxError& error) {
    throw syntax_error(error);
  }
  normalise_project(document);
  return document;
}

Json read_project_file(const std::filesystem::path& path) {
  try {
    Json document;
    try {
      document = parse_json_file(path);
    } catch (const JsonSyntaxError& error) {
      throw syntax_error(error);
    }
    normalise_project(document);
    return document;
  } catch (ProjectFileError& error) {
    // Only format errors get the path; access errors from parse_json_file pass through untouched.
    error.set_file(path);
    throw;
  }
}

}  // namespace vorlith::engine::project
