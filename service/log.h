#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace vorlith::service {

// Where the service writes what it did. Lines name routes, statuses and account
// numbers; never a password, a token, a link that carries one, or a query string.
class Log {
 public:
  using Sink = std::function<void(std::string_view line)>;

  // Writes to standard error.
  Log();
  explicit Log(Sink sink) : sink_(std::move(sink)) {}

  void write(std::string_view line);

 private:
  std::mutex mutex_;
  Sink sink_;
};

}  // namespace vorlith::service
