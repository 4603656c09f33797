#pragma once

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "shell/files/io_queue.h"

namespace vorlith::bridge {

using Json = nlohmann::json;

enum class ArgType { String, Boolean, UInt32, Number, Object, Array, StringArray };

struct ArgSpec {
  std::string name;
  ArgType type;
  bool required = true;
};

// A command body throws this to reject with a message the page may show as is.
class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The answer channel of one call. Exactly one of resolve or reject takes effect;
// later calls are ignored, and a reply dropped unanswered rejects by itself, so a
// page promise can never hang because a command forgot to answer.
class Reply {
 public:
  virtual ~Reply() = default;
  void resolve(const Json& value);
  // Resolves with a value already serialised as JSON text (off the main loop, so a
  // large answer costs the window only its hand-over).
  void resolve_serialized(std::string json_text);
  void reject(const std::string& message);
  bool answered() const { return answered_; }

 protected:
  virtual void send_value(const Json& value) = 0;
  virtual void send_error(const std::string& message) = 0;
  // Parses and sends as a value unless the channel can take the text as it is.
  virtual void send_serialized(std::string json_text);
  // Subclasses call this from their destructor.
  void reject_if_unanswered();

 private:
  bool answered_ = false;
};

using ReplyPtr = std::shared_ptr<Reply>;
// The arguments are the call's own: a body may move from them.
using AsyncBody = std::function<void(Json& args, ReplyPtr reply)>;
using SyncBody = std::function<Json(const Json& args)>;
// Work for the worker, made on the main loop by a command's checks.
using Work = std::function<Json()>;
using PrepareWork = std::function<Work(Json& args)>;

struct Command {
  std::string name;
  std::vector<ArgSpec> args;
  AsyncBody body;
  // Set for commands that run wholly on the worker: makes their work from the
  // call's arguments anywhere, so a large message can be parsed there too.
  PrepareWork worker_work;
};

// Checks a call's arguments against the command's declaration; the message names
// the argument and the command.
std::optional<std::string> validate_arguments(const Command& command, const Json& args);

// Containers in a page's message nested deeper than this are refused before
// anything walks them (copying, comparing and serialising a value recurse). A
// project is a handful of levels deep; the engine's own limit on one is lower.
inline constexpr std::size_t kMaxMessageDepth = 1024;

// How deeply arrays and objects nest in a JSON text, counted in one pass without
// recursion (brackets inside strings do not count). The text need not be valid.
std::size_t nesting_depth(std::string_view json_text);

class CommandRegistry {
 public:
  void add(Command command);
  void add_sync(std::string name, std::vector<ArgSpec> args, SyncBody body);
  // Engine and file work, which must never hold up the window: the body runs on
  // the worker with the call's arguments, and the answer (serialised there) goes
  // back to the page from the main loop. Without a worker it runs at once.
  void add_work(std::string name, std::vector<ArgSpec> args, SyncBody body);
  // The same, for work that needs checks on the main loop first (which reject at
  // once): `prepare` runs there and returns the work.
  void add_checked_work(std::string name, std::vector<ArgSpec> args, PrepareWork prepare);

  // Where work runs; jobs run one at a time in the order called, so a read after a
  // write sees what was written. Set before the first dispatch.
  void set_worker(files::IoQueue& worker) { worker_ = &worker; }

  // Parses one raw message {"cmd": ..., "args": {...}} and runs the command. Every
  // failure, including exceptions thrown by the body, becomes a rejection; so does
  // a message nested deeper than kMaxMessageDepth. A large message for a command
  // that runs on the worker is checked and parsed there.
  void dispatch(std::string_view message_json, const ReplyPtr& reply) const;
  // The same, taking over the text (a large message is then not copied).
  void dispatch(std::string&& message_json, const ReplyPtr& reply) const;
  // A message built in the shell itself (tests, the shell's own calls).
  void dispatch(Json message, const ReplyPtr& reply) const;

  bool contains(std::string_view name) const;

 private:
  void run(const Command& command, Json& args, const ReplyPtr& reply) const;
  void dispatch_parsed_here(std::string_view message_json, const ReplyPtr& reply) const;

  std::map<std::string, Command, std::less<>> commands_;
  files::IoQueue* worker_ = nullptr;
};

}  // namespace vorlith::bridge
