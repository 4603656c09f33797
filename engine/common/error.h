#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vorlith::engine {

// The cases a caller of the engine must tell apart: the command-line tool turns
// them into its exit codes, the bridge into the message the page shows.
enum class ErrorKind {
  InvalidInput,    // the input was read and cannot be used (not a project, a broken outline)
  InvalidRequest,  // what was asked for is wrong (an unknown format, section or option)
  FileAccess,      // a file could not be read or written
};

// The one error type the engine throws. what() is the message a writer sees,
// word for word; detail() says exactly what is wrong (for the command-line tool
// and logs), empty when what() says it all; file() is the file it concerns, when
// one is known.
class EngineError : public std::runtime_error {
 public:
  EngineError(ErrorKind kind, const std::string& message, std::string detail = {});
  ErrorKind kind() const noexcept { return kind_; }
  const std::string& detail() const noexcept { return detail_; }
  const std::filesystem::path& file() const noexcept { return file_; }
  // Names the file the error concerns, keeping the rest (for readers that learn
  // the path only after the parser failed).
  void set_file(std::filesystem::path file) { file_ = std::move(file); }

 private:
  ErrorKind kind_;
  std::string detail_;
  std::filesystem::path file_;
};

// "Could not read '/path/story.vlpf': No such file or directory": a FileAccess
// error naming the file and the system's cause.
EngineError file_error(std::string_view action, const std::filesystem::path& path, int error_number);
// The same with a cause given in words ("it is not a regular file").
EngineError file_error(std::string_view action, const std::filesystem::path& path, std::string_view cause);

}  // namespace vorlith::engine
