#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Test helpers: read back what the writers produced, with the real libraries.
namespace vorlith::engine::exporting::testing {

struct Entry {
  std::string name;
  std::string content;
  bool stored = false;
};

// Every entry of a ZIP archive, in archive order (libzip).
std::vector<Entry> read_zip(const std::string& bytes);

// Empty when `text` is well-formed XML (strict: no recovery); else the first error.
std::string xml_error(const std::string& text);

// Runs a shell command, returning its exit status and combined output.
int run_command(const std::string& command, std::string& output);

std::filesystem::path temp_dir(const std::string& name);

// Compares `actual` with testdata/golden/<name>; VORLITH_UPDATE_GOLDEN=1 rewrites it.
// Returns an empty string when equal, else a description of the first difference.
std::string golden_difference(const std::string& name, const std::string& actual);

}  // namespace vorlith::engine::exporting::testing
