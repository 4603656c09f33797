#include "service/log.h"

#include <unistd.h>

#include <string>

namespace vorlith::service {

// One write per line: standard error is unbuffered, and a line written in pieces
// costs a system call per piece while every other request waits on the lock.
Log::Log()
    : sink_([](std::string_view line) {
        std::string text = "vorlith-service: ";
        text.append(line).push_back('\n');
        for (std::string_view rest = text; !rest.empty();) {
          const ssize_t written = ::write(STDERR_FILENO, rest.data(), rest.size());
          if (written <= 0) return;  // nowhere to log to: the request goes on
          rest.remove_prefix(static_cast<std::size_t>(written));
        }
      }) {}

void Log::write(std::string_view line) {
  const std::lock_guard lock(mutex_);
  sink_(line);
}

}  // namespace vorlith::service
