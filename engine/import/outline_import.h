#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/import/outline.h"

namespace vorlith::engine::import {

using Json = nlohmann::json;

// The project name from an imported file's name: the stem, underscores as spaces,
// trimmed, "Imported Story" when that leaves nothing.
std::string project_name_from_file(std::string_view file_name);

// The first "Imported" version of a scene: paragraphs at blank lines, single line
// breaks as spaces, each paragraph's text escaped and wrapped in a p element.
std::string imported_version_html(std::string_view prose);

// The normalised project of an outline: one board named after the project, a
// slot per chapter and a stack entry per beat, and under `beatSnapshots` the first
// "Imported" version of every text that came with prose (stamped `now_ms`).
// Throws ImportError when the outline is empty.
Json outline_project(const Outline& chapters, const std::string& project_name, std::int64_t now_ms);

struct OutlineImport {
  std::string project_name;
  std::size_t chapters = 0;
  Json project;
};

// A Markdown (".md", ".markdown") or OPML (".opml", ".xml") outline by the file's
// extension. Throws ImportError with the message the writer sees, and
// EngineError (InvalidRequest) for any other extension.
OutlineImport import_outline_text(std::string_view file_name, std::string_view text, std::int64_t now_ms);

inline constexpr std::uintmax_t kMaxOutlineFileBytes = 64u << 20;

// Reads the file (at most kMaxOutlineFileBytes) and imports it. Throws as above,
// with the file named, and EngineError (FileAccess) naming the file when it cannot
// be read.
OutlineImport import_outline_file(const std::filesystem::path& path, std::int64_t now_ms);

std::int64_t now_milliseconds();

}  // namespace vorlith::engine::import
