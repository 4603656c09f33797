#include "shell/files/file_commands.h"

#include <nlohmann/json.hpp>

#include <functional>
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

// A command whose file work runs on the queue. `prepare` runs at once on the main
// loop (the scope checks, which reject there) and returns the work; the answer
// goes back to the page from the main loop.
using Work = std::function<Json()>;
void add_queued(bridge::CommandRegistry& registry, IoQueue& io, std::string name, std::vector<bridge::ArgSpec> args,
                std::function<Work(const Json&)> prepare) {
  const std::string command = name;
  registry.add({std::move(name), std::move(args),
                [&io, command, prepare = std::move(prepare)](const Json& call, bridge::ReplyPtr reply) {
                  io.submit(
                      [work = prepare(call), reply = std::move(reply), command]() mutable -> IoQueue::MainLoopPart {
                        // The value is made before the reply moves into the main-loop part,
                        // so a failure here still has the reply to answer with.
                        std::string failure;
                        Json value;
                        try {
                          value = work();
                        } catch (const CommandError& e) {
                          failure = e.what();
                        } catch (const std::exception& e) {
                          failure = "Command '" + command + "' failed: " + e.what();
                        }
                        return [reply = std::move(reply), value = std::move(value), failure = std::move(failure)] {
                          if (failure.empty()) {
                            reply->resolve(value);
                          } else {
                            reply->reject(failure);
                          }
                        };
                      });
                }});
}

}  // namespace

void register_file_commands(bridge::CommandRegistry& registry, FileScope& scope, const AppDirs& dirs, IoQueue& io) {
  add_queued(registry, io, "fs_read_text", {{"path", ArgType::String}}, [&scope](const Json& args) -> Work {
    return [path = scope.require(args["path"])]() -> Json {
      std::string text = read_checked(path);
      if (!is_valid_utf8(text)) throw CommandError("'" + path.string() + "' is not UTF-8 text.");
      return text;
    };
  });

  add_queued(registry, io, "fs_read_binary", {{"path", ArgType::String}}, [&scope](const Json& args) -> Work {
    return [path = scope.require(args["path"])]() -> Json { return base64_encode(read_checked(path)); };
  });

  add_queued(registry, io, "fs_write_text", {{"path", ArgType::String}, {"contents", ArgType::String}},
             [&scope](const Json& args) -> Work {
               return [path = scope.require(args["path"]), contents = args["contents"].get<std::string>()]() -> Json {
                 write_checked(path, contents);
                 return nullptr;
               };
             });

  add_queued(registry, io, "fs_write_binary", {{"path", ArgType::String}, {"base64", ArgType::String}},
             [&scope](const Json& args) -> Work {
               return [path = scope.require(args["path"]), data = args["base64"].get<std::string>()]() -> Json {
                 const auto bytes = base64_decode(data);
                 if (!bytes) throw CommandError("The data for '" + path.string() + "' is not valid base64.");
                 write_checked(path, *bytes);
                 return nullptr;
               };
             });

  add_queued(registry, io, "fs_exists", {{"path", ArgType::String}}, [&scope](const Json& args) -> Work {
    return [path = scope.require(args["path"])]() -> Json {
      std::error_code error;
      return fs::exists(path, error);
    };
  });

  add_queued(registry, io, "fs_create_dir", {{"path", ArgType::String}}, [&scope](const Json& args) -> Work {
    return [path = scope.require(args["path"])]() -> Json {
      std::error_code error;
      fs::create_directories(path, error);
      if (error) fail("Could not create the folder", path, error);
      return nullptr;
    };
  });

  add_queued(registry, io, "fs_list", {{"path", ArgType::String}}, [&scope](const Json& args) -> Work {
    return [path = scope.require(args["path"])]() -> Json {
      std::error_code error;
      Json entries = Json::array();
      for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
        std::error_code type_error;
        entries.push_back({{"name", it->path().filename().string()}, {"isDir", it->is_directory(type_error)}});
      }
      if (error) fail("Could not list", path, error);
      return entries;
    };
  });

  add_queued(registry, io, "fs_rename", {{"from", ArgType::String}, {"to", ArgType::String}},
             [&scope](const Json& args) -> Work {
               return [from = scope.require(args["from"]), to = scope.require(args["to"])]() -> Json {
                 std::error_code error;
                 fs::rename(from, to, error);
                 if (error) fail("Could not rename", from, error);
                 return nullptr;
               };
             });

  add_queued(registry, io, "fs_remove", {{"path", ArgType::String}, {"recursive", ArgType::Boolean, false}},
             [&scope](const Json& args) -> Work {
               const auto path = scope.require(args["path"]);
               if (scope.is_anchor(path)) throw CommandError("The folder '" + path.string() + "' cannot be removed.");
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

IoQueue& inline_io_queue() {
  static InlineIoQueue queue;
  return queue;
}

}  // namespace vorlith::files
