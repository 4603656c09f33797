/*
 * Turns the page's raw bridge messages into command calls and makes every call end in exactly one
 * answer. Text enters through a dispatch overload and is depth-checked and parsed on the main
 * loop. When a worker is set, the text is at least 256 KiB and its first bytes name a command with
 * worker_work, checking and parsing run on the worker instead. On both routes the arguments are
 * validated against the command's ArgSpec list before any body runs, and exceptions become
 * rejections. Worker results are serialised there into an Outcome, and a main-loop part then
 * answers the Reply, whose answered_ flag lets only the first resolve or reject send.
 */
#include "shell/bridge/command_registry.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace vorlith::bridge {

void Reply::resolve(const Json& value) {
  // The flag is set before sending, so a send that calls back into this reply cannot answer a
  // second time.
  if (answered_) return;
  answered_ = true;
  send_value(value);
}

void Reply::resolve_serialized(std::string json_text) {
  if (answered_) return;
  answered_ = true;
  send_serialized(std::move(json_text));
}

// The default for channels that cannot take raw text: the text is parsed back into a value. Text
// from run_work comes from dump, so it is valid JSON.
void Reply::send_serialized(std::string json_text) { send_value(Json::parse(json_text)); }

void Reply::reject(const std::string& message) {
  if (answered_) return;
  answered_ = true;
  send_error(message);
}

// Subclass destructors call this, so a reply released unanswered still settles the page's call; an
// answered one sends nothing more.
void Reply::reject_if_unanswered() {
  if (!answered_) reject("The command ended without an answer.");
}

namespace {

bool matches(ArgType type, const Json& value) {
  switch (type) {
    case ArgType::String:
      return value.is_string();
    case ArgType::Boolean:
      return value.is_boolean();
    case ArgType::UInt32:
      // A JSON number may be held as unsigned or as signed, so both forms are bounded to
      // 0..4294967295. For example, -1 and 4294967296 fail, and 14.5 is neither form, so it fails
      // too.
      if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= std::numeric_limits<std::uint32_t>::max();
      if (value.is_number_integer())
        return value.get<std::int64_t>() >= 0 && value.get<std::int64_t>() <= std::numeric_limits<std::uint32_t>::max();
      return false;
    case ArgType::Number:
      return value.is_number();
    case ArgType::Object:
      return value.is_object();
    case ArgType::Array:
      return value.is_array();
    case ArgType::StringArray:
      if (!value.is_array()) return false;
      // Every element must be a string; an empty array passes.
      for (const auto& item : value) {
        if (!item.is_string()) return false;
      }
      return true;
  }
  return false;
}

const char* describe(ArgType type) {
  switch (type) {
    case ArgType::String:
      return "a string";
    case ArgType::Boolean:
      return "a boolean";
    case ArgType::UInt32:
      return "an unsigned 32-bit integer";
    case ArgType::Number:
      return "a number";
    case ArgType::Object:
      return "an object";
    case ArgType::Array:
      return "an array";
    case ArgType::StringArray:
      return "an array of strings";
  }
  return "a value";
}

// Messages at least this large are parsed on the worker when their command runs
// there: parsing a whole project takes the main loop longer than a frame.
constexpr std::size_t kLargeMessage = 256 * 1024;

// The command a message names, read from its first bytes without parsing it; the
// page's messages begin {"cmd":"name", — anything else is parsed where it arrives.
std::optional<std::string> leading_command_name(std::string_view text) {
  // For example, text starting {"cmd":"project_write", yields project_write. A leading space or a
  // different key order yields nullopt, and such messages take the main-loop route.
  constexpr std::string_view kHead = R"({"cmd":")";
  if (text.substr(0, kHead.size()) != kHead) return std::nullopt;
  const auto end = text.find('"', kHead.size());
  if (end == std::string_view::npos) return std::nullopt;
  const auto name = text.substr(kHead.size(), end - kHead.size());
  for (const char c : name) {
    // Only lowercase letters, digits and underscores are allowed, so the bytes read are the name
    // itself, with no JSON escape to decode.
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return std::nullopt;
  }
  return std::string(name);
}

// What the worker hands back to the main loop: the answer as JSON text, or the
// rejection.
struct Outcome {
  // On success only json is set; when work throws or its value cannot be serialised, only failure
  // is set.
  std::string json;
  std::string failure;
};

Outcome run_work(const std::string& command, const Work& work) {
  Outcome outcome;
  Json value;
  try {
    value = work();
  } catch (const CommandError& error) {
    outcome.failure = error.what();
    return outcome;
  } catch (const std::exception& error) {
    outcome.failure = "Command '" + command + "' failed: " + error.what();
    return outcome;
  } catch (...) {
    outcome.failure = "Command '" + command + "' failed.";
    return outcome;
  }
  try {
    // Serialising here keeps the main loop's share to handing over text. Strict mode throws on
    // invalid UTF-8 instead of replacing it, and that becomes a rejection.
    outcome.json = value.dump(-1, ' ', false, Json::error_handler_t::strict);
  } catch (const std::exception&) {
    outcome.failure = "The command produced text that is not valid UTF-8.";
  }
  return outcome;
}

// The reply travels into the main-loop part only once the outcome exists, so it is
// answered (and released) there whatever happened on the worker.
files::IoQueue::MainLoopPart answer_on_main_loop(ReplyPtr reply, Outcome outcome) {
  // The lambda is mutable so the serialised text can be moved into the reply rather than copied.
  return [reply = std::move(reply), outcome = std::move(outcome)]() mutable {
    if (outcome.failure.empty()) {
      reply->resolve_serialized(std::move(outcome.json));
    } else {
      reply->reject(outcome.failure);
    }
  };
}

// Built once from the limit; with 1024 it ends "more than 1024 levels deep.", the text the tests
// compare against.
const std::string kTooDeepMessage = "Malformed bridge message: arrays and objects nested more than " +
                                    std::to_string(kMaxMessageDepth) + " levels deep.";

}  // namespace

// For example, [[1],[2,[3]]] reaches 3, while "[[[" gives 0 because its brackets lie inside a
// string.
std::size_t nesting_depth(std::string_view json_text) {
  std::size_t depth = 0;
  std::size_t deepest = 0;
  bool in_string = false;
  bool escaped = false;
  for (const char c : json_text) {
    if (in_string) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

std::optional<std::string> validate_arguments(const Command& command, const Json& args) {
  // Arguments sent as an array, such as [1], are refused here. Keys the command does not declare
  // are never looked at.
  if (!args.is_object()) return "Command '" + command.name + "' expects its arguments as one object.";
  for (const auto& declared : command.args) {
    const auto it = args.find(declared.name);
    // An absent argument and an explicit null are treated alike only when the argument is
    // optional. A required null goes on to matches, which accepts null for no type.
    if (it == args.end() || (it->is_null() && !declared.required)) {
      if (declared.required) return "Missing argument '" + declared.name + "' for command '" + command.name + "'.";
      continue;
    }
    if (!matches(declared.type, *it)) {
      return "Argument '" + declared.name + "' of command '" + command.name + "' must be " + describe(declared.type) +
             ".";
    }
  }
  return std::nullopt;
}

void CommandRegistry::add(Command command) {
  // The name is copied first because the key and the moved command both come from the same
  // argument, and the order in which arguments are evaluated is unspecified.
  auto name = command.name;
  commands_.insert_or_assign(std::move(name), std::move(command));
}

void CommandRegistry::add_sync(std::string name, std::vector<ArgSpec> args, SyncBody body) {
  // The body resolves on the main loop. worker_work stays empty, so a large message for this
  // command is still parsed on the main loop.
  add(Command{std::move(name),
              std::move(args),
              [body = std::move(body)](Json& call_args, const ReplyPtr& reply) { reply->resolve(body(call_args)); },
              {}});
}

void CommandRegistry::add_checked_work(std::string name, std::vector<ArgSpec> args, PrepareWork prepare) {
  const std::string command = name;
  add(Command{std::move(name),
              std::move(args),
              [this, command, prepare = std::move(prepare)](Json& call, ReplyPtr reply) {
                // prepare runs on the main loop, and an exception it throws reaches dispatch's
                // catch and becomes a rejection at once.
                Work work = prepare(call);
                // With no worker the work runs inline, and dispatch's catch also covers whatever
                // it throws.
                if (worker_ == nullptr) {
                  reply->resolve(work());
                  return;
                }
                // The reply moves into the job and then into the main-loop part, so the answer is
                // always sent from the main loop.
                worker_->submit([command, work = std::move(work),
                                 reply = std::move(reply)]() mutable -> files::IoQueue::MainLoopPart {
                  Outcome outcome = run_work(command, work);
                  work = nullptr;  // the call's data is released here, not on the main loop
                  return answer_on_main_loop(std::move(reply), std::move(outcome));
                });
              },
              {}});
}

void CommandRegistry::add_work(std::string name, std::vector<ArgSpec> args, SyncBody body) {
  const std::string command = name;
  // The body is shared, so the maker stored in both body and worker_work, and every Work made from
  // it, refer to one SyncBody. The call's arguments are moved into the Work rather than copied.
  PrepareWork make_work = [body = std::make_shared<const SyncBody>(std::move(body))](Json& call) -> Work {
    return [body, call = std::move(call)]() -> Json { return (*body)(call); };
  };
  add_checked_work(std::move(name), std::move(args), make_work);
  // worker_work is set after add so that the same maker also serves the large-message route. find
  // cannot miss here, because add has just inserted this name.
  commands_.find(command)->second.worker_work = std::move(make_work);
}

bool CommandRegistry::contains(std::string_view name) const { return commands_.find(name) != commands_.end(); }

void CommandRegistry::dispatch(std::string_view message_json, const ReplyPtr& reply) const {
  // A string_view cannot be kept past this call, so a large text is copied once into the overload
  // that owns its text.
  if (worker_ != nullptr && message_json.size() >= kLargeMessage) {
    dispatch(std::string(message_json), reply);
    return;
  }
  dispatch_parsed_here(message_json, reply);
}

void CommandRegistry::dispatch(std::string&& message_json, const ReplyPtr& reply) const {
  if (worker_ != nullptr && message_json.size() >= kLargeMessage) {
    const auto name = leading_command_name(message_json);
    const auto it = name ? commands_.find(*name) : commands_.end();
    // Unknown names, and commands without worker_work, fall through to the main-loop parse, where
    // an unknown name is rejected.
    if (it != commands_.end() && it->second.worker_work) {
      worker_->submit(
          [command = it->second, text = std::move(message_json), reply]() mutable -> files::IoQueue::MainLoopPart {
            const Work work = [&]() -> Json {
              if (nesting_depth(text) > kMaxMessageDepth) throw CommandError(kTooDeepMessage);
              // Parsing here does not throw: bad text yields a discarded value, which is checked
              // just below, and the text is released right after so it is not held while the work
              // runs.
              Json message = Json::parse(text, nullptr, /*allow_exceptions=*/false);
              text = std::string();
              if (message.is_discarded()) throw CommandError("Malformed bridge message: not JSON.");
              // A repeated "cmd" later in the text would name another command.
              if (!message.is_object() || message["cmd"] != command.name) {
                throw CommandError("Malformed bridge message: expected an object with a string 'cmd'.");
              }
              Json args =
                  message.contains("args") && !message["args"].is_null() ? std::move(message["args"]) : Json::object();
              if (auto problem = validate_arguments(command, args)) throw CommandError(*problem);
              // Makes the Work from the checked arguments and runs it at once on the worker;
              // run_work turns anything thrown above into the Outcome's failure.
              return command.worker_work(args)();
            };
            Outcome outcome = run_work(command.name, work);
            return answer_on_main_loop(std::move(reply), std::move(outcome));
          });
      return;
    }
  }
  dispatch_parsed_here(message_json, reply);
}

void CommandRegistry::dispatch_parsed_here(std::string_view message_json, const ReplyPtr& reply) const {
  // The depth is checked before parsing, because parsing and every later copy of the value
  // recurse.
  if (nesting_depth(message_json) > kMaxMessageDepth) {
    reply->reject(kTooDeepMessage);
    return;
  }
  Json message = Json::parse(message_json, nullptr, /*allow_exceptions=*/false);
  if (message.is_discarded()) {
    reply->reject("Malformed bridge message: not JSON.");
    return;
  }
  dispatch(std::move(message), reply);
}

void CommandRegistry::dispatch(Json message, const ReplyPtr& reply) const {
  // contains is tested first, so operator[] on this local object reads "cmd" without inserting a
  // key.
  if (!message.is_object() || !message.contains("cmd") || !message["cmd"].is_string()) {
    reply->reject("Malformed bridge message: expected an object with a string 'cmd'.");
    return;
  }
  const auto name = message["cmd"].get<std::string>();
  const auto it = commands_.find(name);
  if (it == commands_.end()) {
    reply->reject("Unknown command '" + name + "'.");
    return;
  }
  // A missing or null "args" becomes {}. For example, {"cmd":"app_info"} validates as a call with
  // no arguments.
  Json args = message.contains("args") && !message["args"].is_null() ? std::move(message["args"]) : Json::object();
  if (auto problem = validate_arguments(it->second, args)) {
    reply->reject(*problem);
    return;
  }
  // This covers sync bodies, checked work's prepare and work run without a worker; errors from
  // work on the worker are caught in run_work instead.
  try {
    it->second.body(args, reply);
  } catch (const CommandError& error) {
    reply->reject(error.what());
  } catch (const std::exception& error) {
    reply->reject("Command '" + name + "' failed: " + error.what());
  } catch (...) {
    reply->reject("Command '" + name + "' failed.");
  }
}

}  // namespace vorlith::bridge
