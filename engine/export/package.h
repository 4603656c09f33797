#pragma once

#include <ctime>
#include <string>
#include <vector>

// The parts of a ZIP-based document (Word, EPUB, bible folder) and the archive
// that holds them.
namespace vorlith::engine::exporting {

struct PackagePart {
  std::string name;
  std::string content;
  bool stored = false;  // kept uncompressed (EPUB's mimetype must be)
};

using Package = std::vector<PackagePart>;

// The archive in part order, every entry dated `modified`. Throws
// std::runtime_error when the archive cannot be built.
std::string zip_package(const Package& parts, std::time_t modified);

}  // namespace vorlith::engine::exporting
