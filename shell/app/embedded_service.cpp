#include "shell/app/embedded_service.h"

#include "vorlith/version.h"

namespace vorlith::app {

EmbeddedService::EmbeddedService(const std::filesystem::path& data_folder)
    : storage_(std::make_unique<service::SqliteStorage>(data_folder / kDatabaseFile)) {
  service::ServiceConfig config;
  config.link_base = "app://main";
  config.local_mail = true;
  config.version = kVersion;
  service_ = std::make_unique<service::Service>(*storage_, log_, std::move(config));
}

}  // namespace vorlith::app
