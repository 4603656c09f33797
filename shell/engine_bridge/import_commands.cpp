#include "shell/engine_bridge/import_commands.h"

#include <nlohmann/json.hpp>

#include "engine/import/import_error.h"
#include "engine/import/outline_import.h"
#include "engine/import/scrivener_import.h"
#include "shell/engine_bridge/engine_errors.h"

namespace vorlith::engine_bridge {

namespace import = engine::import;
using bridge::ArgType;
using bridge::Json;

namespace {

// The import's own messages reach the page word for word; anything else about
// a Scrivener package is the one general message.
template <typename Body>
Json scrivener_call(Body&& body) {
  return answering({.failure_message = import::kScrivenerUnreadableMessage}, std::forward<Body>(body));
}

}  // namespace

void register_import_commands(bridge::CommandRegistry& registry, files::FileScope& scope) {
  // {path} of a picked ".md", ".markdown", ".opml" or ".xml" file ->
  // {projectName, chapters, project}: the normalised project, its first
  // "Imported" scene versions under `beatSnapshots`.
  registry.add_work("import_outline", {{"path", ArgType::String}}, [&scope](const Json& args) -> Json {
    const auto path = scope.require(args["path"].get<std::string>());
    return answering({.failure_context = "Could not read that file"}, [&]() -> Json {
      const auto result = import::import_outline_file(path, import::now_milliseconds());
      return {{"projectName", result.project_name}, {"chapters", result.chapters}, {"project", result.project}};
    });
  });

  // {path} of a picked ".scriv" package -> {projectName, binder, groups, routing}:
  // the binder tree without texts, each top-level group with its role, suggested
  // depth and chapter previews, and the initial routing of the dialog.
  registry.add_work("import_scrivener_read", {{"path", ArgType::String}}, [&scope](const Json& args) -> Json {
    const auto path = scope.require(args["path"].get<std::string>());
    return scrivener_call([&] {
      const import::ScrivenerPackage package = import::read_scrivener_package(path);
      Json result = import::binder_outline(package.binder);
      result["projectName"] = package.project_name;
      result["routing"] = import::routing_to_json(import::automatic_routing(package.binder));
      return result;
    });
  });

  // {path, routing: {targets: [{id, name}], groups: [{group, target, chapters}]}}
  // -> {project}. The package is read again, so nothing is held between calls.
  registry.add_work(
      "import_scrivener_build", {{"path", ArgType::String}, {"routing", ArgType::Object}},
      [&scope](const Json& args) -> Json {
        const auto path = scope.require(args["path"].get<std::string>());
        import::Routing routing;
        answering({.input_context = "import_scrivener_build"},
                  [&] { routing = import::routing_from_json(args["routing"]); });
        return scrivener_call([&] { return Json{{"project", import::import_scrivener_routed(path, routing)}}; });
      });
}

}  // namespace vorlith::engine_bridge
