/*
 * Works out the application's per-user config and data folders from the XDG variables, falling
 * back to folders under HOME, and finds the web extensions folder from the program's own location.
 * The environment arrives as a lookup function, so tests can supply their own values while the
 * process version reads getenv.
 */
#include "shell/files/app_dirs.h"

#include <cstdlib>

#include "shell/app_identity.h"

namespace fs = std::filesystem;

namespace vorlith::files {

namespace {

fs::path base_folder(const EnvLookup& env, const char* variable, const char* fallback_under_home) {
  if (auto value = env(variable); value && !value->empty() && fs::path(*value).is_absolute()) return *value;
  const auto home = env("HOME");
  // With HOME unset or empty the fallback goes under /tmp, so config becomes /tmp/.config followed
  // by the bundle identifier.
  return fs::path(home && !home->empty() ? *home : "/tmp") / fallback_under_home;
}

}  // namespace

AppDirs app_dirs_from_environment(const EnvLookup& env) {
  AppDirs dirs;
  dirs.config = base_folder(env, "XDG_CONFIG_HOME", ".config") / kBundleId;
  dirs.data = base_folder(env, "XDG_DATA_HOME", ".local/share") / kBundleId;
  dirs.local_data = dirs.data;
  dirs.web_data = dirs.data / "webview";
  return dirs;
}

AppDirs app_dirs_from_process_environment() {
  return app_dirs_from_environment([](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  });
}

}  // namespace vorlith::files

namespace vorlith::files {

std::filesystem::path web_extensions_folder(const std::filesystem::path& program) {
  const auto beside = program.parent_path();
  const auto installed = beside.parent_path() / "lib" / "vorlith" / "web-extensions";
  std::error_code code;
  return std::filesystem::is_directory(installed, code) ? installed : beside / "web-extensions";
}

}  // namespace vorlith::files
