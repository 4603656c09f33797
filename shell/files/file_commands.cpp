/*
 * Registers the fs_ bridge commands through which the page reads, writes, lists, renames and
 * removes files inside a FileScope, plus one that reports the application folders. Each
 * checked-work handler resolves its paths with scope.require when the command is dispatched and
 * returns a closure holding only resolved paths and moved arguments; the file work happens when
 * that closure runs. Every failure leaves as a CommandError naming the path. The handlers keep the
 * scope by reference, so it must outlive the registry.
 */
#include "shell/files/file_commands.h"

#include <nlohmann/json.hpp>

#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/common/atomic_file.h"
#include "shell/files/encoding.h"

namespace fs = std::filesystem;

namespace vorlith::files {

using bridge::ArgType;
using bridge::CommandError;
using bridge::Json;

namespace {

// Passes on the message of any exception from the atomic write, such as a missing folder or a
// partial write, as a CommandError the page can show.
void write_checked(const fs::path& path, std::string_view data) {
  try {
    write_file_atomically(path, data);
  } catch (const std::exception& e) {
    throw CommandError(e.what());
  }
}

// Messages take the form Could not list '<path>': followed by the system's text for the error
// code.
[[noreturn]] void fail(const std::string& what, const fs::path& path, const std::error_code& error) {
  throw CommandError(what + " '" + path.string() + "': " + error.message());
}

}  // namespace

void register_file_commands(bridge::CommandRegistry& registry, FileScope& scope, const AppDirs& dirs) {
  registry.add_checked_work("fs_read_text", {{"path", ArgType::String}}, [&scope](Json& args) -> bridge::Work {
    // The capture runs at dispatch, so a path outside the scope is refused before any work is
    // queued.
    return [path = scope.require(args["path"])]() -> Json {
      std::string text = read_resolved_file(path);
      // Only UTF-8 is returned as text, since the result becomes a JSON string; fs_read_binary
      // returns any bytes as base64.
      if (!is_valid_utf8(text)) throw CommandError("'" + path.string() + "' is not UTF-8 text.");
      return text;
    };
  });

  registry.add_checked_work("fs_read_binary", {{"path", ArgType::String}}, [&scope](Json& args) -> bridge::Work {
    return [path = scope.require(args["path"])]() -> Json { return base64_encode(read_resolved_file(path)); };
  });

  registry.add_checked_work("fs_write_text", {{"path", ArgType::String}, {"contents", ArgType::String}},
                            [&scope](Json& args) -> bridge::Work {
                              return [path = scope.require(args["path"]),
                                      contents = std::move(args["contents"].get_ref<std::string&>())]() -> Json {
                                write_checked(path, contents);
                                return nullptr;
                              };
                            });

  registry.add_checked_work("fs_write_binary", {{"path", ArgType::String}, {"base64", ArgType::String}},
                            [&scope](Json& args) -> bridge::Work {
                              return [path = scope.require(args["path"]),
                                      data = std::move(args["base64"].get_ref<std::string&>())]() -> Json {
                                // Malformed base64 is found here, inside the work, and nothing is
                                // written.
                                const auto bytes = base64_decode(data);
                                if (!bytes)
                                  throw CommandError("The data for '" + path.string() + "' is not valid base64.");
                                write_checked(path, *bytes);
                                return nullptr;
                              };
                            });

  registry.add_checked_work("fs_exists", {{"path", ArgType::String}}, [&scope](Json& args) -> bridge::Work {
    return [path = scope.require(args["path"])]() -> Json {
      std::error_code error;
      // An error such as no permission is not reported; exists then gives false.
      return fs::exists(path, error);
    };
  });

  registry.add_checked_work("fs_create_dir", {{"path", ArgType::String}}, [&scope](Json& args) -> bridge::Work {
    return [path = scope.require(args["path"])]() -> Json {
      std::error_code error;
      fs::create_directories(path, error);
      if (error) fail("Could not create the folder", path, error);
      return nullptr;
    };
  });

  registry.add_checked_work("fs_list", {{"path", ArgType::String}}, [&scope](Json& args) -> bridge::Work {
    return [path = scope.require(args["path"])]() -> Json {
      std::error_code error;
      Json entries = Json::array();
      // Iteration stops at the first error, and the partial list is then dropped in favour of the
      // error.
      for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
        // A failed type lookup only marks that entry as not a folder; the listing goes on.
        std::error_code type_error;
        entries.push_back({{"name", it->path().filename().string()}, {"isDir", it->is_directory(type_error)}});
      }
      if (error) fail("Could not list", path, error);
      return entries;
    };
  });

  registry.add_checked_work("fs_rename", {{"from", ArgType::String}, {"to", ArgType::String}},
                            [&scope](Json& args) -> bridge::Work {
                              // Both ends go through the scope, so a file can neither be moved in
                              // from outside nor moved out to it.
                              return [from = scope.require(args["from"]), to = scope.require(args["to"])]() -> Json {
                                std::error_code error;
                                fs::rename(from, to, error);
                                if (error) fail("Could not rename", from, error);
                                return nullptr;
                              };
                            });

  registry.add_checked_work("fs_remove", {{"path", ArgType::String}, {"recursive", ArgType::Boolean, false}},
                            [&scope](Json& args) -> bridge::Work {
                              const auto path = scope.require(args["path"]);
                              // The anchor check runs at dispatch on the resolved path, so
                              // removing a root such as the data folder fails before any work
                              // runs.
                              if (scope.is_anchor(path))
                                throw CommandError("The folder '" + path.string() + "' cannot be removed.");
                              return [path, recursive = args.value("recursive", false)]() -> Json {
                                std::error_code error;
                                if (recursive) {
                                  fs::remove_all(path, error);
                                } else {
                                  fs::remove(path, error);
                                }
                                if (error) fail("Could not remove", path, error);
                                return nullptr;
                              };
                            });

  registry.add_sync("fs_app_dirs", {}, [dirs](const Json&) -> Json {
    return {{"config", dirs.config.string()}, {"data", dirs.data.string()}, {"localData", dirs.local_data.string()}};
  });
}

}  // namespace vorlith::files
