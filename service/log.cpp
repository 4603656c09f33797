#include "service/log.h"

#include <iostream>

namespace vorlith::service {

Log::Log() : sink_([](std::string_view line) { std::cerr << "vorlith-service: " << line << '\n'; }) {}

void Log::write(std::string_view line) {
  const std::lock_guard lock(mutex_);
  sink_(line);
}

}  // namespace vorlith::service
