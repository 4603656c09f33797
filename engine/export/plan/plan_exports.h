#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/export/scene_rows.h"

// The plan exports: structured text and OPML outlines of the active board or of
// every board; the wave picture; the printable scene grid and the visual board as
// pictures and printable pages.
namespace vorlith::engine::exporting {

enum class ExportFormat { Txt, Opml, Svg, PdfData, PdfA4Visual, PdfA3Visual, ImgA4, ImgA3 };

// "txt" | "opml" | "svg" | "pdf-data" | "pdf-a4-visual" | "pdf-a3-visual" |
// "img-a4" | "img-a3"; throws CompileError (InvalidRequest) naming the formats otherwise.
ExportFormat export_format(const std::string& name);

// The printable pages go to the default browser's print dialog, not to a file of
// the writer's choosing: they are written as this file in the application's data
// folder.
inline constexpr const char* kPrintPageFileName = "print-export.html";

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

// Slots that hold a card or a title.
std::size_t scene_count(const BoardRows& board);
// The name of act `act` (0-based), "Part N" past the known names.
std::string act_name(const BoardRows& board, std::size_t act);

// "PDF · Data": an A4 portrait page of scene boxes in three columns.
std::string data_page_html(const BoardRows& board, const std::string& date);

enum class VisualSize { A4, A3 };
// The visual board as a landscape picture (1123 × 794 or 1587 × 1123, taller when
// the rows need it) and as a printable page around that picture.
std::string visual_svg(const BoardRows& board, VisualSize size, const std::string& date);
std::string visual_print_page(const BoardRows& board, VisualSize size, const std::string& date);

// Whether the run covers every board (only text and OPML can).
bool covers_all_boards(const ExportRun& run);
// The suggested file name: "Acts___Scenes__arc.txt" and the like; the printable
// pages' "print-export.html".
std::string export_file_name(const Json& project, const ExportRun& run);
std::string export_bytes(const Json& project, const ExportRun& run);
// Writes atomically; returns {path, format, fileName, boards, bytes}.
Json export_to_file(const Json& project, const ExportRun& run, const std::filesystem::path& out);

}  // namespace vorlith::engine::exporting
