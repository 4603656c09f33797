// Bridge commands of the project file codec: the interface opens and saves
// ".vlpf" files through these, never through a parser of its own.
//
//   project_read  {path: text}
//     -> the normalised project (see engine/project/project_file.h for its shape).
//     Rejects with "Invalid .vlpf file." when the file has no usable version, and
//     with "Failed to open file. It may be corrupted or from an incompatible
//     version." for every other reading failure, so the page can show either as is.
//
//   project_write {path: text, project: object}
//     -> {savedAt: ISO time in UTC}. Writes atomically: on any failure the previous
//     file is intact and the rejection says why (the page then offers Save As).
//
// Both paths must be inside the file scope (picked in a dialog, handed over by the
// system, or the application's own folders).
#include "shell/engine_bridge/project_commands.h"

#include <nlohmann/json.hpp>

#include "engine/project/project_file.h"
#include "shell/engine_bridge/engine_errors.h"
#include "shell/files/file_scope.h"

namespace vorlith::engine_bridge {

namespace project = engine::project;
using bridge::ArgType;
using bridge::CommandError;
using bridge::Json;

void register_project_commands(bridge::CommandRegistry& registry, files::FileScope& scope) {
  registry.add_work("project_read", {{"path", ArgType::String}}, [&scope](const Json& args) -> Json {
    const auto path = scope.require(args["path"]);
    std::string text;
    try {
      text = files::read_resolved_file(path);
    } catch (const files::FileTooLarge&) {
      throw;  // names the file and the limit, as the command line does
    } catch (const std::exception&) {
      throw CommandError(project::kUnreadableFileMessage);
    }
    return answering({.failure_message = project::kUnreadableFileMessage}, [&] { return project::read_project(text); });
  });

  registry.add_work("project_write", {{"path", ArgType::String}, {"project", ArgType::Object}},
                    [&scope](const Json& args) -> Json {
                      const auto path = scope.require(args["path"]);
                      return answering({}, [&] {
                        return Json{{"savedAt", project::write_project_file(path, args["project"])}};
                      });
                    });
}

}  // namespace vorlith::engine_bridge
