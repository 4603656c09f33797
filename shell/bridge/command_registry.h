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
  void reject(const std::string& message);
  bool answered() const { return answered_; }

 protected:
  virtual void send_value(const Json& value) = 0;
  virtual void send_error(const std::string& message) = 0;
  // Subclasses call this from their destructor.
  void reject_if_unanswered();

 private:
  bool answered_ = false;
};

using ReplyPtr = std::shared_ptr<Reply>;
using AsyncBody = std::function<void(const Json& args, ReplyPtr reply)>;
using SyncBody = std::function<Json(const Json& args)>;

struct Command {
  std::string name;
  std::vector<ArgSpec> args;
  AsyncBody body;
};

// Checks a call's arguments against the command's declaration; the message names
// the argument and the command.
std::optional<std::string> validate_arguments(const Command& command, const Json& args);

class CommandRegistry {
 public:
  void add(Command command);
  void add_sync(std::string name, std::vector<ArgSpec> args, SyncBody body);

  // Parses one raw message {"cmd": ..., "args": {...}} and runs the command. Every
  // failure, including exceptions thrown by the body, becomes a rejection.
  void dispatch(std::string_view message_json, const ReplyPtr& reply) const;
  void dispatch(const Json& message, const ReplyPtr& reply) const;

  bool contains(std::string_view name) const;

 private:
  std::map<std::string, Command, std::less<>> commands_;
};

}  // namespace vorlith::bridge
