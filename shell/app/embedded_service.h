#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "service/service.h"
#include "service/sqlite_storage.h"

namespace vorlith::app {

// The service inside the application: the pages' /api/… calls answered in the
// process from a SQLite file in the user's data folder. No port is opened; mail
// cannot leave a writer's machine, so its links are shown on the pages instead.
class EmbeddedService {
 public:
  static constexpr const char* kDatabaseFile = "service.sqlite";

  // Throws std::runtime_error when the database cannot be opened.
  explicit EmbeddedService(const std::filesystem::path& data_folder);

  // Safe to call from several threads at once.
  service::Response handle(const service::Request& request) const { return service_->handle(request); }

 private:
  service::Log log_;
  std::unique_ptr<service::SqliteStorage> storage_;
  std::unique_ptr<service::Service> service_;
};

// Whether the window's request for `path` goes to the service rather than to the
// asset table.
inline bool is_service_path(std::string_view path) { return path.starts_with("/api/"); }

}  // namespace vorlith::app
