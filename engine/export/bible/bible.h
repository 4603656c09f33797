#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/export/bible/bible_model.h"
#include "engine/export/package.h"

// The story bible: a printable page or a ZIP of Markdown files.
namespace vorlith::engine::exporting {

enum class BibleFormat { Html, Markdown };

// "html" | "md"; throws CompileError (InvalidRequest) otherwise.
BibleFormat bible_format(const std::string& name);

// Letters, digits, "-", "_" and blanks kept, runs of blanks as "-", lower case,
// at most 60 characters; "untitled" when nothing is left.
std::string bible_slug(const std::string& name);

// The printable page.
std::string bible_html(const Bible& bible);
// The Markdown files, one per chosen section ("03-characters/<slug>.md" per
// character, "04-locations/<slug>.md" per location); a chosen section with
// nothing in it is one file that says so ("03-characters.md": "No characters.").
Package bible_markdown(const Bible& bible);

struct BibleRun {
  BibleFormat format = BibleFormat::Markdown;
  nlohmann::json options = nlohmann::json::object();  // see bible_options()
  std::chrono::system_clock::time_point now = std::chrono::system_clock::now();
};

// The suggested file name: slug of the board name + "-bible.zip"; the printable
// page is the print file of the plan exports.
std::string bible_file_name(const nlohmann::json& project, BibleFormat format);

std::string bible_bytes(const nlohmann::json& project, const BibleRun& run);

// Writes atomically; returns {path, fileName, sections, bytes}.
nlohmann::json bible_to_file(const nlohmann::json& project, const BibleRun& run, const std::filesystem::path& out);

}  // namespace vorlith::engine::exporting
