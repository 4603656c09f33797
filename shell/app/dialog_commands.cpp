/*
 * Registers the four dialog commands on the bridge registry. Each handler reads its optional
 * arguments with defaults, builds a platform request, and hands the dialog a callback that holds
 * the reply pointer. The reply is resolved only from that callback, so the command answers when
 * the user does. The open and save callbacks grant each picked path to the file scope before
 * resolving, so the page can use a path as soon as it receives it. scope and dialogs are captured
 * by reference and must outlive the registered handlers.
 */
#include "shell/app/dialog_commands.h"

#include <nlohmann/json.hpp>

namespace vorlith::app {

using bridge::ArgType;
using bridge::Json;
using bridge::ReplyPtr;

namespace {

// Returns the string at key, or fallback when the key is missing or holds a non-string, so a
// number sent as a title quietly becomes the default rather than an error.
std::string optional_text(const Json& args, const char* key, const std::string& fallback) {
  const auto it = args.find(key);
  return it != args.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Filters as the page sends them; malformed entries are skipped, not refused.
std::vector<platform::FileFilter> filters_of(const Json& args) {
  std::vector<platform::FileFilter> filters;
  const auto it = args.find("filters");
  if (it == args.end() || !it->is_array()) return filters;
  for (const auto& item : *it) {
    if (!item.is_object()) continue;
    // An entry without a string name is called "Files". Non-string extensions are dropped, so
    // {"name":"X","extensions":["a",1]} yields X with {a}. An object with no extensions still
    // yields a filter with an empty list.
    platform::FileFilter filter{optional_text(item, "name", "Files"), {}};
    if (const auto exts = item.find("extensions"); exts != item.end() && exts->is_array()) {
      for (const auto& ext : *exts) {
        if (ext.is_string()) filter.extensions.push_back(ext.get<std::string>());
      }
    }
    filters.push_back(std::move(filter));
  }
  return filters;
}

// Only the exact texts "error" and "warning" pick those kinds; anything else, including other
// casing, maps to Info.
platform::MessageKind kind_of(const std::string& kind) {
  if (kind == "error") return platform::MessageKind::Error;
  if (kind == "warning") return platform::MessageKind::Warning;
  return platform::MessageKind::Info;
}

}  // namespace

void register_dialog_commands(bridge::CommandRegistry& registry, files::FileScope& scope, platform::Dialogs& dialogs) {
  registry.add({"dialog_open",
                {{"title", ArgType::String, false},
                 {"filters", ArgType::Array, false},
                 {"multiple", ArgType::Boolean, false},
                 {"directory", ArgType::Boolean, false}},
                [&scope, &dialogs](const Json& args, const ReplyPtr& reply) {
                  platform::OpenRequest request;
                  // Absent flags default to false. Picking a folder changes the default title and
                  // leaves the filters out.
                  request.folder = args.value("directory", false);
                  request.multiple = args.value("multiple", false);
                  request.title = optional_text(args, "title", request.folder ? "Choose a Folder" : "Open");
                  if (!request.folder) request.filters = filters_of(args);
                  // Copied out so the callback can carry them by value: request is a local of this
                  // handler, and the user may answer after the handler has returned.
                  const bool multiple = request.multiple;
                  const bool folder = request.folder;
                  dialogs.open(request, [&scope, reply, multiple, folder](std::vector<std::filesystem::path> picked) {
                    // An empty pick means the user cancelled: answer null and grant nothing.
                    if (picked.empty()) {
                      reply->resolve(nullptr);
                      return;
                    }
                    Json paths = Json::array();
                    for (const auto& path : picked) {
                      // A folder is granted as a tree, covering everything inside it; a file is
                      // granted alone.
                      if (folder) {
                        scope.grant_tree(path);
                      } else {
                        scope.grant_file(path);
                      }
                      paths.push_back(path.string());
                    }
                    // With multiple, the page gets an array even for one pick; otherwise only the
                    // first path, so picks {a} give "a" rather than ["a"].
                    reply->resolve(multiple ? paths : paths.front());
                  });
                }});

  registry.add({"dialog_save",
                {{"title", ArgType::String, false},
                 {"defaultName", ArgType::String, false},
                 {"filters", ArgType::Array, false}},
                [&scope, &dialogs](const Json& args, const ReplyPtr& reply) {
                  // Title defaults to "Save" and the suggested name to empty; filters come through
                  // filters_of like dialog_open's.
                  platform::SaveRequest request{optional_text(args, "title", "Save"),
                                                optional_text(args, "defaultName", ""), filters_of(args)};
                  dialogs.save(request, [&scope, reply](std::optional<std::filesystem::path> picked) {
                    if (!picked) {
                      reply->resolve(nullptr);
                      return;
                    }
                    scope.grant_file(*picked);
                    reply->resolve(picked->string());
                  });
                }});

  registry.add({"dialog_message",
                {{"message", ArgType::String}, {"title", ArgType::String, false}, {"kind", ArgType::String, false}},
                [&dialogs](const Json& args, const ReplyPtr& reply) {
                  // The spec marks message as required, so a call without it fails before reaching
                  // here; title defaults to the product name and kind to info.
                  platform::MessageRequest request{optional_text(args, "message", ""),
                                                   optional_text(args, "title", "Vorlith"),
                                                   kind_of(optional_text(args, "kind", "info"))};
                  // The dialog reports no choice, so the command resolves null once the message is
                  // dismissed.
                  dialogs.message(request, [reply] { reply->resolve(nullptr); });
                }});

  registry.add({"dialog_confirm",
                {{"message", ArgType::String},
                 {"title", ArgType::String, false},
                 {"okLabel", ArgType::String, false},
                 {"cancelLabel", ArgType::String, false}},
                [&dialogs](const Json& args, const ReplyPtr& reply) {
                  platform::ConfirmRequest request{
                      optional_text(args, "message", ""), optional_text(args, "title", "Vorlith"),
                      optional_text(args, "okLabel", "OK"), optional_text(args, "cancelLabel", "Cancel")};
                  // Resolves true or false from the user's button; the labels only change the
                  // button text.
                  dialogs.confirm(request, [reply](bool ok) { reply->resolve(ok); });
                }});
}

}  // namespace vorlith::app
