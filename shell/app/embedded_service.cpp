/*
 * Serves the account service in the process. The constructor starts a thread that calls open, and
 * open's body runs once under call_once, so either that thread or an early handle does the work
 * while the other waits for it. If opening throws, both pointers stay null, the reason goes to
 * stderr, and each later request gets 503 with kUnavailable.
 */
#include "shell/app/embedded_service.h"

#include <iostream>

#include "vorlith/version.h"

namespace vorlith::app {

EmbeddedService::EmbeddedService(const std::filesystem::path& data_folder)
    : file_(data_folder / kDatabaseFile), opening_([this] { open(); }) {}

EmbeddedService::~EmbeddedService() = default;

void EmbeddedService::open() const {
  std::call_once(opened_, [this] {
    try {
      storage_ = std::make_unique<service::SqliteStorage>(file_);
      service::ServiceConfig config;
      config.link_base = "app://main";
      config.local_mail = true;
      config.version = kVersion;
      service_ = std::make_unique<service::Service>(*storage_, log_, std::move(config));
    } catch (const std::exception& error) {
      // The planner works without accounts; the pages say the service is unavailable.
      service_.reset();
      storage_.reset();
      std::cerr << "vorlith: the account service could not start: " << error.what() << "\n";
    }
  });
}

service::Response EmbeddedService::handle(const service::Request& request) const {
  open();
  // Reached on every call after a failed open; call_once does not retry, so the service stays
  // unavailable until the object is rebuilt.
  if (!service_) return {503, {{"error", kUnavailable}}};
  return service_->handle(request);
}

}  // namespace vorlith::app
