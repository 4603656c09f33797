#include "shell/engine_bridge/merge_commands.h"

#include <nlohmann/json.hpp>

#include <set>

#include "engine/merge/apply_merge.h"
#include "engine/merge/change_items.h"
#include "engine/merge/collaboration.h"
#include "engine/project/project_file.h"
#include "shell/engine_bridge/engine_errors.h"

namespace vorlith::engine_bridge {

namespace merge = engine::merge;
using bridge::ArgType;
using bridge::Json;

namespace {

Json read_theirs(const files::FileScope& scope, const Json& args) {
  const auto path = scope.require(args["path"].get<std::string>());
  return answering({}, [&] { return merge::read_collaboration_file(path); });
}

Json normalised(Json project) {
  constexpr std::string_view kContext = "The open project cannot be compared";
  if (!project.contains("version")) project["version"] = 1;
  answering({.input_context = kContext, .failure_context = kContext},
            [&] { engine::project::normalise_project(project); });
  return project;
}

}  // namespace

void register_merge_commands(bridge::CommandRegistry& registry, files::FileScope& scope) {
  // {path of the chosen collaboration file, project: the open project} ->
  // {collaborator, items}: the change items in order of detection, each with its
  // badge, and `conflict` on scenes both writers changed. The dialog's messages
  // come back as rejections word for word.
  registry.add_work("merge_compare", {{"path", ArgType::String}, {"project", ArgType::Object}},
                    [&scope](const Json& args) -> Json {
                      const Json theirs = read_theirs(scope, args);
                      const auto items = merge::detect_changes(normalised(args["project"]), theirs);
                      return {{"collaborator", theirs["collaborator"]}, {"items", merge::to_json(items)}};
                    });

  // {path, project, ids: the ticked item ids} -> {project}: the merged project.
  // The file is compared again, so the ids mean what merge_compare showed.
  registry.add_work("merge_apply",
                    {{"path", ArgType::String}, {"project", ArgType::Object}, {"ids", ArgType::StringArray}},
                    [&scope](const Json& args) -> Json {
                      const Json theirs = read_theirs(scope, args);
                      const Json mine = normalised(args["project"]);
                      const auto ids = args["ids"].get<std::set<std::string>>();
                      std::vector<merge::ChangeItem> ticked;
                      for (const auto& item : merge::detect_changes(mine, theirs)) {
                        if (ids.count(item.id)) ticked.push_back(item);
                      }
                      return {{"project", merge::apply_merge(mine, theirs, ticked)}, {"applied", ticked.size()}};
                    });

  // {path chosen in the save dialog, project, name, notes?} -> {savedAt}: writes
  // the collaboration copy; the open project's own file is not touched.
  registry.add_work("merge_save_collaboration",
                    {{"path", ArgType::String},
                     {"project", ArgType::Object},
                     {"name", ArgType::String},
                     {"notes", ArgType::String, false}},
                    [&scope](const Json& args) -> Json {
                      const auto path = scope.require(args["path"].get<std::string>());
                      const auto now = std::chrono::system_clock::now();
                      const Json copy = merge::collaboration_copy(normalised(args["project"]), args["name"],
                                                                  args.value("notes", std::string()), now);
                      return answering({}, [&]() -> Json {
                        return {{"savedAt", engine::project::write_project_file(path, copy, now)}};
                      });
                    });
}

}  // namespace vorlith::engine_bridge
