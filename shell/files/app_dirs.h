#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace vorlith::files {

// The per-user folders the application owns, each named by the bundle identifier.
struct AppDirs {
  std::filesystem::path config;      // shortcuts, window state
  std::filesystem::path data;        // working-copy files
  std::filesystem::path local_data;  // print export and other machine-local files
  std::filesystem::path web_data;    // the web view's own storage (local store)
};

using EnvLookup = std::function<std::optional<std::string>(const char*)>;

// Follows the XDG base-directory rules: an unset or relative XDG_* value falls
// back to the folder under HOME.
AppDirs app_dirs_from_environment(const EnvLookup& env);
AppDirs app_dirs_from_process_environment();

}  // namespace vorlith::files

namespace vorlith::files {

// Where the web view's page-process extensions lie for the program at `program`:
// installed under a prefix, lib/vorlith/web-extensions beside its bin/ folder; run
// from the build folder, web-extensions beside the program. Never a path of the
// machine it was built on.
std::filesystem::path web_extensions_folder(const std::filesystem::path& program);

}  // namespace vorlith::files
