/*
 * Translates whatever the engine throws into the page's CommandError, choosing the wording by the
 * kind of failure.
 */
#include "shell/engine_bridge/engine_errors.h"

#include "engine/common/error.h"

namespace vorlith::engine_bridge {

namespace {

std::string with_context(std::string_view context, const char* message) {
  return context.empty() ? std::string(message) : std::string(context) + ": " + message;
}

}  // namespace

// dynamic_cast gives null for exceptions that are not engine ones, so they take the same path as
// FileAccess errors.
bridge::CommandError page_error(const std::exception& error, const FailureWording& wording) {
  const auto* engine_error = dynamic_cast<const engine::EngineError*>(&error);
  if (engine_error && engine_error->kind() != engine::ErrorKind::FileAccess) {
    return bridge::CommandError(with_context(wording.input_context, error.what()));
  }
  if (!wording.failure_message.empty()) return bridge::CommandError(std::string(wording.failure_message));
  return bridge::CommandError(with_context(wording.failure_context, error.what()));
}

}  // namespace vorlith::engine_bridge
