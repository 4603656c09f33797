#pragma once

#include <nlohmann/json_fwd.hpp>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/common/error.h"

namespace vorlith::engine::merge {

using Json = nlohmann::json;

// Why a file cannot be merged; what() is the message the writer sees, detail()
// the cause underneath it (the reader's own message), file() the file.
class MergeError : public EngineError {
 public:
  explicit MergeError(const std::string& message, ErrorKind kind = ErrorKind::InvalidInput, std::string detail = {})
      : EngineError(kind, message, std::move(detail)) {}
};

inline constexpr const char* kNotCollaborationMessage =
    "This file was not saved using \"Save for Collaboration\". Ask the collaborator to re-save using that option.";
inline constexpr const char* kUnreadableMessage = "Could not read file.";
inline constexpr const char* kNoChangesMessage = "No changes detected — this file matches your current project.";

// The normalised project of a collaboration file. Throws MergeError when it
// cannot be read (FileAccess) or parsed (InvalidInput), naming the file and the
// cause, or when `collaborator` or `baseSnapshot` is missing.
Json read_collaboration_file(const std::filesystem::path& path);
// The same for any project file: no collaboration members needed.
Json read_any_project_file(const std::filesystem::path& path);

// The project with `collaborator` {name, createdAt, sessionNotes when not empty}
// and `baseSnapshot`: the one the project already carries from an opened
// collaboration file, else its own summary.
Json collaboration_copy(const Json& project, const std::string& name, const std::string& notes,
                        std::chrono::system_clock::time_point now);

// project name + "_" + collaborator + "_" + UTC date + ".vlpf".
std::string collaboration_file_name(const std::string& project_name, const std::string& collaborator,
                                    std::chrono::system_clock::time_point now);

}  // namespace vorlith::engine::merge
