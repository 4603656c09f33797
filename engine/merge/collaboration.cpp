/*
 * Reads project files for merging, rejecting any that lacks the collaboration members, and builds
 * the copy a writer saves for a collaborator. Reading goes through project::read_project_file. Any
 * EngineError it throws is rethrown as a MergeError with the short unreadable message, the same
 * kind, the reader's message as the cause, and the path. collaboration_copy adds the collaborator
 * record and keeps an existing object baseSnapshot, so a copy of an opened collaboration file
 * still compares against its first base.
 */
#include "engine/merge/collaboration.h"

#include <nlohmann/json.hpp>

#include "engine/merge/base_summary.h"
#include "engine/project/project_file.h"

namespace vorlith::engine::merge {

Json read_any_project_file(const std::filesystem::path& path) {
  try {
    return project::read_project_file(path);
  } catch (const EngineError& error) {
    // The dialog shows the short message; the cause stays with it for the
    // command-line tool and logs.
    std::string cause = error.what();
    // The cause reads "message (detail)", or only the message when detail is empty.
    if (!error.detail().empty()) cause += " (" + error.detail() + ")";
    MergeError failure(kUnreadableMessage, error.kind(), std::move(cause));
    failure.set_file(path);
    throw failure;
  }
}

Json read_collaboration_file(const std::filesystem::path& path) {
  Json theirs = read_any_project_file(path);
  // A member that is present but null counts as missing, so both cases give the same message.
  if (!theirs.contains("collaborator") || !theirs.contains("baseSnapshot") || theirs["collaborator"].is_null() ||
      theirs["baseSnapshot"].is_null()) {
    MergeError failure(kNotCollaborationMessage);
    failure.set_file(path);
    throw failure;
  }
  return theirs;
}

Json collaboration_copy(const Json& project, const std::string& name, const std::string& notes,
                        std::chrono::system_clock::time_point now) {
  Json copy = project;
  Json collaborator = {{"name", name}, {"createdAt", project::iso_utc(now)}};
  if (!notes.empty()) collaborator["sessionNotes"] = notes;
  copy["collaborator"] = std::move(collaborator);
  const auto kept = project.find("baseSnapshot");
  if (kept == project.end() || !kept->is_object()) {
    // The summary is taken over a copy without both collaboration members, so it never covers a
    // previous stamp or snapshot.
    Json plain = project;
    plain.erase("baseSnapshot");
    plain.erase("collaborator");
    copy["baseSnapshot"] = base_summary(plain);
  }
  return copy;
}

std::string collaboration_file_name(const std::string& project_name, const std::string& collaborator,
                                    std::chrono::system_clock::time_point now) {
  // The first ten characters of the ISO time stamp give the date, e.g. "Novel", "Ben" ->
  // Novel_Ben_ plus that date plus .vlpf.
  return project_name + "_" + collaborator + "_" + project::iso_utc(now).substr(0, 10) + ".vlpf";
}

}  // namespace vorlith::engine::merge
