#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/export/manuscript/epub_writer.h"
#include "engine/export/manuscript/manuscript.h"

// Compile Manuscript: one board's beats to Word, EPUB or plain text.
namespace vorlith::engine::exporting {

enum class ManuscriptFormat { Docx, Epub, Text };

// "docx" | "epub" | "txt"; throws CompileError for anything else.
ManuscriptFormat manuscript_format(const std::string& name);
std::string extension_of(ManuscriptFormat format);

// The board a compile or export reads: the one named, else the active board.
// Throws CompileError when no board has that name.
const Json& select_board(const Json& project, const std::string& name = {});

// The plain-text manuscript.
std::string manuscript_text(const Manuscript& manuscript);

struct CompileRun {
  ManuscriptFormat format = ManuscriptFormat::Docx;
  Json options = Json::object();    // see compile_settings()
  std::optional<CoverImage> cover;  // EPUB only
  std::string uuid;                 // empty: a random one
  std::chrono::system_clock::time_point now = std::chrono::system_clock::now();
};

// The finished file's bytes.
std::string compile_bytes(const Manuscript& manuscript, const CompileRun& run);

// Compiles `board` and writes the file atomically to `out` (an earlier file there
// stays intact on failure). Returns the summary the caller shows:
// {path, format, title, fileName, chapters, beats, words, bytes}.
Json compile_to_file(const Json& board, const CompileRun& run, const std::filesystem::path& out);

}  // namespace vorlith::engine::exporting
