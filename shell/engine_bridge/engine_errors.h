#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "shell/bridge/command_registry.h"

namespace vorlith::engine_bridge {

// How one command words the failures the page shows. An engine error about the
// writer's input or request (engine::EngineError, InvalidInput or InvalidRequest)
// carries the writer's message; a file error (FileAccess) and anything the engine
// did not foresee carry their cause.
struct FailureWording {
  std::string_view input_context = {};    // put before an input error's message
  std::string_view failure_context = {};  // put before a file or unforeseen failure's cause
  std::string_view failure_message = {};  // shown instead of a file or unforeseen failure's cause
};

// The one translation of what the engine throws into the page's rejection.
bridge::CommandError page_error(const std::exception& error, const FailureWording& wording = {});

// Runs engine work and rejects with page_error when it throws (a CommandError
// passes unchanged).
template <typename Body>
auto answering(const FailureWording& wording, Body&& body) -> decltype(body()) {
  try {
    return body();
  } catch (const bridge::CommandError&) {
    throw;
  } catch (const std::exception& error) {
    throw page_error(error, wording);
  }
}

}  // namespace vorlith::engine_bridge
