#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/import/scrivener_binder.h"

namespace vorlith::engine::import {

struct ScrivenerPackage {
  std::string project_name;        // the package name without ".scriv", or "Imported Story"
  std::vector<BinderItem> binder;  // with each item's text converted to HTML
};

struct PackageLimits {
  std::uintmax_t max_file_bytes = 64u << 20;
  std::uintmax_t max_total_bytes = 512u << 20;
};

// Reads a ".scriv" package folder: its ".scrivx" binder and the "content.rtf" of
// every folder under Files/Data. Nothing outside the package is read: a path or a
// symbolic link that resolves outside it, or a file over the limits, fails the
// import. Throws ImportError with the message the writer sees; every failure
// other than the import's own messages is "Could not read that Scrivener project.".
ScrivenerPackage read_scrivener_package(const std::filesystem::path& package, const PackageLimits& limits = {});

}  // namespace vorlith::engine::import
