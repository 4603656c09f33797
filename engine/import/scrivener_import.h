#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>

#include "engine/import/scrivener_package.h"
#include "engine/import/scrivener_routing.h"

namespace vorlith::engine::import {

struct ScrivenerImport {
  Json project;
  LeftOut left_out;  // what the routing did not take
};

// A whole package with the automatic routing, as the command-line tool imports
// it. Throws ImportError with the message the writer sees.
ScrivenerImport import_scrivener_with_automatic_routing(const std::filesystem::path& package);
Json import_scrivener_automatic(const std::filesystem::path& package);

// A package with the writer's routing. Throws ImportError; a building failure is
// "Could not read that Scrivener project.".
Json import_scrivener_routed(const std::filesystem::path& package, const Routing& routing);

}  // namespace vorlith::engine::import
