#include "shell/bridge/command_registry.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>

namespace vorlith::bridge {

void Reply::resolve(const Json& value) {
  if (answered_) return;
  answered_ = true;
  send_value(value);
}

void Reply::reject(const std::string& message) {
  if (answered_) return;
  answered_ = true;
  send_error(message);
}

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

}  // namespace

std::optional<std::string> validate_arguments(const Command& command, const Json& args) {
  if (!args.is_object()) return "Command '" + command.name + "' expects its arguments as one object.";
  for (const auto& declared : command.args) {
    const auto it = args.find(declared.name);
    if (it == args.end() || (it->is_null() && !declared.required)) {
      if (declared.required) return "Missing argument '" + declared.name + "' for command '" + command.name + "'.";
      continue;
    }
    if (!matches(declared.type, *it)) {
      return "Argument '" + declared.name + "' of command '" + command.name + "' must be " + describe(declared.type) + ".";
    }
  }
  return std::nullopt;
}

void CommandRegistry::add(Command command) {
  auto name = command.name;
  commands_.insert_or_assign(std::move(name), std::move(command));
}

void CommandRegistry::add_sync(std::string name, std::vector<ArgSpec> args, SyncBody body) {
  add(Command{std::move(name), std::move(args), [body = std::move(body)](const Json& call_args, const ReplyPtr& reply) {
                reply->resolve(body(call_args));
              }});
}

bool CommandRegistry::contains(std::string_view name) const { return commands_.find(name) != commands_.end(); }

void CommandRegistry::dispatch(std::string_view message_json, const ReplyPtr& reply) const {
  const Json message = Json::parse(message_json, nullptr, /*allow_exceptions=*/false);
  if (message.is_discarded()) {
    reply->reject("Malformed bridge message: not JSON.");
    return;
  }
  dispatch(message, reply);
}

void CommandRegistry::dispatch(const Json& message, const ReplyPtr& reply) const {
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
  static const Json kNoArgs = Json::object();
  const Json& args = message.contains("args") && !message["args"].is_null() ? message["args"] : kNoArgs;
  if (auto problem = validate_arguments(it->second, args)) {
    reply->reject(*problem);
    return;
  }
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
