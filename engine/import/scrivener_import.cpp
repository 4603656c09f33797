/*
 * Reads a Scrivener package and builds the project JSON from its binder, with either the writer's
 * routing or automatic_routing; the automatic path also reports what that routing left out. Any
 * exception while routing or building becomes the one unreadable-project ImportError.
 */
#include "engine/import/scrivener_import.h"

#include <nlohmann/json.hpp>

#include "engine/import/import_error.h"

namespace vorlith::engine::import {

Json import_scrivener_routed(const std::filesystem::path& package, const Routing& routing) {
  const ScrivenerPackage read = read_scrivener_package(package);
  // Only building is wrapped here, because read_scrivener_package already throws ImportError with
  // its own messages, and those must reach the writer unchanged.
  try {
    return scrivener_project(read.binder, routing, read.project_name);
  } catch (const std::exception&) {
    throw ImportError(kScrivenerUnreadableMessage);
  }
}

ScrivenerImport import_scrivener_with_automatic_routing(const std::filesystem::path& package) {
  const ScrivenerPackage read = read_scrivener_package(package);
  try {
    const Routing routing = automatic_routing(read.binder);
    return {scrivener_project(read.binder, routing, read.project_name), left_out(read.binder, routing)};
  } catch (const std::exception&) {
    throw ImportError(kScrivenerUnreadableMessage);
  }
}

Json import_scrivener_automatic(const std::filesystem::path& package) {
  return import_scrivener_with_automatic_routing(package).project;
}

}  // namespace vorlith::engine::import
