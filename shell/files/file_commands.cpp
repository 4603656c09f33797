#include "shell/files/file_commands.h"

#include <nlohmann/json.hpp>

#include <system_error>

#include "engine/common/atomic_file.h"
#include "shell/files/encoding.h"

namespace fs = std::filesystem;

namespace vorlith::files {

using bridge::ArgType;
using bridge::CommandError;
using bridge::Json;

namespace {

std::string read_checked(const fs::path& path) {
  std::error_code error;
  if (fs::is_directory(path, error)) throw CommandError("'" + path.string() + "' is a folder, not a file.");
  try {
    return read_file(path);
  } catch (const std::exception& e) {
    throw CommandError(e.what());
  }
}

void write_checked(const fs::path& path, std::string_view data) {
  try {
    write_file_atomically(path, data);
  } catch (const std::exception& e) {
    throw CommandError(e.what());
  }
}

[[noreturn]] void fail(const std::string& what, const fs::path& path, const std::error_code& error) {
  throw CommandError(what + " '" + path.string() + "': " + error.message());
}

}  // namespace

void register_file_commands(bridge::CommandRegistry& registry, FileScope& scope, const AppDirs& dirs) {
  registry.add_sync("fs_read_text", {{"path", ArgType::String}}, [&scope](const Json& args) -> Json {
    const auto path = scope.require(args["path"]);
    std::string text = read_checked(path);
    if (!is_valid_utf8(text)) throw CommandError("'" + path.string() + "' is not UTF-8 text.");
    return text;
  });

  registry.add_sync("fs_read_binary", {{"path", ArgType::String}}, [&scope](const Json& args) -> Json {
    return base64_encode(read_checked(scope.require(args["path"])));
  });

  registry.add_sync("fs_write_text", {{"path", ArgType::String}, {"contents", ArgType::String}},
                    [&scope](const Json& args) -> Json {
                      write_checked(scope.require(args["path"]), args["contents"].get_ref<const std::string&>());
                      return nullptr;
                    });

  registry.add_sync("fs_write_binary", {{"path", ArgType::String}, {"base64", ArgType::String}},
                    [&scope](const Json& args) -> Json {
                      const auto path = scope.require(args["path"]);
                      const auto bytes = base64_decode(args["base64"].get_ref<const std::string&>());
                      if (!bytes) throw CommandError("The data for '" + path.string() + "' is not valid base64.");
                      write_checked(path, *bytes);
                      return nullptr;
                    });

  registry.add_sync("fs_exists", {{"path", ArgType::String}}, [&scope](const Json& args) -> Json {
    std::error_code error;
    return fs::exists(scope.require(args["path"]), error);
  });

  registry.add_sync("fs_create_dir", {{"path", ArgType::String}}, [&scope](const Json& args) -> Json {
    const auto path = scope.require(args["path"]);
    std::error_code error;
    fs::create_directories(path, error);
    if (error) fail("Could not create the folder", path, error);
    return nullptr;
  });

  registry.add_sync("fs_list", {{"path", ArgType::String}}, [&scope](const Json& args) -> Json {
    const auto path = scope.require(args["path"]);
    std::error_code error;
    Json entries = Json::array();
    for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
      std::error_code type_error;
      entries.push_back({{"name", it->path().filename().string()}, {"isDir", it->is_directory(type_error)}});
    }
    if (error) fail("Could not list", path, error);
    return entries;
  });

  registry.add_sync("fs_rename", {{"from", ArgType::String}, {"to", ArgType::String}},
                    [&scope](const Json& args) -> Json {
                      const auto from = scope.require(args["from"]);
                      const auto to = scope.require(args["to"]);
                      std::error_code error;
                      fs::rename(from, to, error);
                      if (error) fail("Could not rename", from, error);
                      return nullptr;
                    });

  registry.add_sync("fs_remove", {{"path", ArgType::String}, {"recursive", ArgType::Boolean, false}},
                    [&scope](const Json& args) -> Json {
                      const auto path = scope.require(args["path"]);
                      if (scope.is_anchor(path))
                        throw CommandError("The folder '" + path.string() + "' cannot be removed.");
                      const bool recursive = args.value("recursive", false);
                      std::error_code error;
                      if (recursive) {
                        fs::remove_all(path, error);
                      } else {
                        fs::remove(path, error);
                      }
                      if (error) fail("Could not remove", path, error);
                      return nullptr;
                    });

  registry.add_sync("fs_app_dirs", {}, [dirs](const Json&) -> Json {
    return {{"config", dirs.config.string()}, {"data", dirs.data.string()}, {"localData", dirs.local_data.string()}};
  });
}

}  // namespace vorlith::files
