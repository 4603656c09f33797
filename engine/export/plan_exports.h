#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/export/scene_rows.h"

// The plan exports: structured text and OPML outlines, of the active board or of
// every board.
namespace vorlith::engine::exporting {

enum class ExportFormat { Txt, Opml, Svg };

// "txt" | "opml" | "svg"; throws std::invalid_argument naming the formats otherwise.
ExportFormat export_format(const std::string& name);

struct ExportRun {
  ExportFormat format = ExportFormat::Txt;
  bool all_boards = false;  // formats that cannot do all boards export the active one
  Json cards = Json::object();
  std::chrono::system_clock::time_point now = std::chrono::system_clock::now();
};

// "1 May 2024".
std::string british_date(std::chrono::system_clock::time_point when);

std::string board_text(const BoardRows& board, const std::string& date);
std::string project_text(const std::vector<BoardRows>& boards, const std::string& project_name,
                         const std::string& date);
std::string board_opml(const BoardRows& board);
std::string project_opml(const std::vector<BoardRows>& boards, const std::string& project_name);
std::string wave_svg(const BoardRows& board);

// Whether the run covers every board (only text and OPML can).
bool covers_all_boards(const ExportRun& run);
// The suggested file name: "Acts___Scenes__arc.txt" and the like.
std::string export_file_name(const Json& project, const ExportRun& run);
std::string export_bytes(const Json& project, const ExportRun& run);
// Writes atomically; returns {path, format, fileName, boards, bytes}.
Json export_to_file(const Json& project, const ExportRun& run, const std::filesystem::path& out);

}  // namespace vorlith::engine::exporting
