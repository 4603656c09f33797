#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/common/error.h"

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

// The ".vlpf" project file: the one implementation of its rules. Reading gives the
// normalised project the interface works on; writing takes that same shape.
//
// The normalised project is a JSON object with:
//   planners      list of complete board records (at least one)
//   activeId      the id of one of those boards
//   charProfiles, charNotes, charBios, charFacts, charBackstory, charPhotos,
//   charColors, locationProfiles, chapterActMap               objects ({} when absent)
//   extraChars, extraLocations, storyQuestions, plantPayoffs, knowledgeItems,
//   storyDateZones, customTemplates, snapshots, trackOrder     lists ([] when absent)
//   cmmState      {groups, links, ...}
//   charRelTree   {relationships, charTitles, nodePositions, clusters, ...}
//   beatSnapshots object: "vl:snap:<slot|x>:<stack|x>" -> list of versions
//   collaborator, baseSnapshot   only when the file is a collaboration copy
// The file's top-level slotPhotos and stackPhotos are folded into the active
// board's record; its copies of the act tags are not read back.
namespace vorlith::engine::project {

using Json = nlohmann::json;

// Why a file cannot be opened, as the engine's InvalidInput error. what() is the
// message the writer sees; detail() says exactly what is wrong, for the
// command-line tool and logs.
class ProjectFileError : public EngineError {
 public:
  enum class Problem {
    NotAProject,  // parsed, but without a usable `version`
    Unreadable,   // not UTF-8 JSON, or not an object
    TooDeep,      // containers nested deeper than any project needs
  };
  ProjectFileError(Problem problem, std::string detail);
  Problem problem() const { return problem_; }

 private:
  Problem problem_;
};

inline constexpr const char* kInvalidFileMessage = "Invalid .vlpf file.";
inline constexpr const char* kUnreadableFileMessage =
    "Failed to open file. It may be corrupted or from an incompatible version.";

// Throws ProjectFileError.
Json read_project(std::string_view text);
// Throws ProjectFileError (with the path as its file()), or EngineError
// (FileAccess) naming the file when it cannot be read at all: not there, not a
// regular file, larger than files::kMaxInputBytes.
Json read_project_file(const std::filesystem::path& path);

// Completes an already parsed document in place (exposed for the readers of
// other formats that produce the same shape). Throws ProjectFileError.
void normalise_project(Json& document);

// Only position-keyed scene versions with list values survive: a file can set no
// other key of the interface's store.
bool is_beat_snapshot_key(std::string_view key);

using Clock = std::chrono::system_clock;

// ISO 8601 in UTC with milliseconds: "2024-05-01T09:30:00.125Z".
std::string iso_utc(Clock::time_point when);

// The text of the file: top-level members in their fixed order, two-space
// indentation. Throws EngineError (InvalidInput, "The project cannot be saved:
// …") when the project cannot be written
// (`planners` not a list of boards, text that is not UTF-8).
std::string project_file_text(const Json& project, const std::string& saved_at);

// Writes the file atomically (the previous file stays intact on any failure) and
// returns `savedAt`. Throws as above, EngineError (FileAccess)
// naming the file when writing fails.
std::string write_project_file(const std::filesystem::path& path, const Json& project,
                               Clock::time_point now = Clock::now());

}  // namespace vorlith::engine::project
