/*
 * Builds the engine's error values. file_error gives every file failure one message form (action,
 * quoted path and cause) and also records the path in file().
 */
#include "engine/common/error.h"

#include <cstring>

namespace vorlith::engine {

EngineError::EngineError(ErrorKind kind, const std::string& message, std::string detail)
    : std::runtime_error(message), kind_(kind), detail_(std::move(detail)) {}

EngineError file_error(std::string_view action, const std::filesystem::path& path, int error_number) {
  // The system's text for the number, as strerror gives it.
  return file_error(action, path, std::strerror(error_number));
}

EngineError file_error(std::string_view action, const std::filesystem::path& path, std::string_view cause) {
  EngineError error(ErrorKind::FileAccess, std::string(action) + " '" + path.string() + "': " + std::string(cause));
  error.set_file(path);
  return error;
}

}  // namespace vorlith::engine
