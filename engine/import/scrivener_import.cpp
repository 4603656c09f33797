#include "engine/import/scrivener_import.h"

#include <nlohmann/json.hpp>

#include "engine/import/import_error.h"

namespace vorlith::engine::import {

Json import_scrivener_routed(const std::filesystem::path& package, const Routing& routing) {
  const ScrivenerPackage read = read_scrivener_package(package);
  try {
    return scrivener_project(read.binder, routing, read.project_name);
  } catch (const std::exception&) {
    throw ImportError(kScrivenerUnreadableMessage);
  }
}

Json import_scrivener_automatic(const std::filesystem::path& package) {
  const ScrivenerPackage read = read_scrivener_package(package);
  try {
    return scrivener_project(read.binder, automatic_routing(read.binder), read.project_name);
  } catch (const std::exception&) {
    throw ImportError(kScrivenerUnreadableMessage);
  }
}

}  // namespace vorlith::engine::import
