#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

#include "service/service.h"
#include "service/sqlite_storage.h"

namespace vorlith::app {

// The service inside the application: the pages' /api/… calls answered in the
// process from a SQLite file in the user's data folder. No port is opened; mail
// cannot leave a writer's machine, so its links are shown on the pages instead.
//
// Opening the database (migrations, the journal's first sync) happens on a
// thread of its own from construction on: the window must not wait for it, and
// the pages' first call usually finds it open. A call that comes sooner waits.
class EmbeddedService {
 public:
  static constexpr const char* kDatabaseFile = "service.sqlite";
  static constexpr const char* kUnavailable = "The account service could not start on this computer.";

  explicit EmbeddedService(const std::filesystem::path& data_folder);
  ~EmbeddedService();
  EmbeddedService(const EmbeddedService&) = delete;
  EmbeddedService& operator=(const EmbeddedService&) = delete;

  // Safe to call from several threads at once. When the database could not be
  // opened, every call answers 503 and the reason was written to stderr once.
  service::Response handle(const service::Request& request) const;

 private:
  void open() const;

  std::filesystem::path file_;
  mutable std::once_flag opened_;
  mutable service::Log log_;
  mutable std::unique_ptr<service::SqliteStorage> storage_;
  mutable std::unique_ptr<service::Service> service_;
  std::jthread opening_;  // last: joined before the members it fills go away
};

// Whether the window's request for `path` goes to the service rather than to the
// asset table.
inline bool is_service_path(std::string_view path) { return path.starts_with("/api/"); }

}  // namespace vorlith::app
