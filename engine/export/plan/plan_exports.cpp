/*
 * Turns an export request into bytes and a file for the plan formats. export_format parses the
 * format name. covers_all_boards decides whether a text or OPML run walks every planner or only
 * the board select_board picks. export_bytes renders through the per-format builders with one date
 * for the whole run, export_file_name suggests a name, and export_to_file writes the bytes
 * atomically and reports what was written.
 */
#include "engine/export/plan/plan_exports.h"

#include <stdexcept>

#include "engine/common/atomic_file.h"
#include "engine/export/manuscript/compile.h"
#include "engine/export/text_util.h"

namespace vorlith::engine::exporting {

namespace {

// One BoardRows per entry in project["planners"], in order, each built with the same cards.
std::vector<BoardRows> all_rows(const Json& project, const Json& cards) {
  std::vector<BoardRows> boards;
  for (const auto& board : project["planners"]) boards.push_back(board_rows(board, cards));
  return boards;
}

// The first board's name, without the characters file systems refuse.
std::string project_name(const Json& project) {
  // Only the first planner names the project. A blank or fully stripped name falls back to "My
  // Story", and "Acts: Scenes?" becomes "Acts Scenes".
  std::string name = trim(project["planners"][0].value("name", ""));
  std::string cleaned;
  for (char c : name) {
    if (std::string_view("/\\:*?\"<>|").find(c) == std::string_view::npos) cleaned += c;
  }
  return cleaned.empty() ? "My Story" : cleaned;
}

}  // namespace

// The match is exact and case-sensitive, so "TXT" is refused like any unknown name.
ExportFormat export_format(const std::string& name) {
  static const std::pair<const char*, ExportFormat> kFormats[] = {{"txt", ExportFormat::Txt},
                                                                  {"opml", ExportFormat::Opml},
                                                                  {"svg", ExportFormat::Svg},
                                                                  {"pdf-data", ExportFormat::PdfData},
                                                                  {"pdf-a4-visual", ExportFormat::PdfA4Visual},
                                                                  {"pdf-a3-visual", ExportFormat::PdfA3Visual},
                                                                  {"img-a4", ExportFormat::ImgA4},
                                                                  {"img-a3", ExportFormat::ImgA3}};
  for (const auto& [key, format] : kFormats) {
    if (name == key) return format;
  }
  throw CompileError("Unknown export format '" + name +
                              "': choose txt, opml, svg, pdf-data, pdf-a4-visual, pdf-a3-visual, img-a4 or img-a3.", ErrorKind::InvalidRequest);
}

// The all_boards flag is ignored for every format but text and OPML, which then export the
// selected board only.
bool covers_all_boards(const ExportRun& run) {
  return run.all_boards && (run.format == ExportFormat::Txt || run.format == ExportFormat::Opml);
}

std::string export_file_name(const Json& project, const ExportRun& run) {
  if (covers_all_boards(run)) {
    return export_file_stem(project_name(project)) +
           (run.format == ExportFormat::Txt ? "_all_threads.txt" : "_all_threads.opml");
  }
  // Single-board names come from the selected board's trimmed name, while the printable pages
  // always use the fixed print-page name.
  const std::string stem = export_file_stem(trim(select_board(project).value("name", "")));
  switch (run.format) {
    case ExportFormat::Txt:
      return stem + "_arc.txt";
    case ExportFormat::Opml:
      return stem + ".opml";
    case ExportFormat::Svg:
      return stem + "_arc.svg";
    case ExportFormat::ImgA4:
      return stem + "_arc_a4.svg";
    case ExportFormat::ImgA3:
      return stem + "_arc_a3.svg";
    case ExportFormat::PdfData:
    case ExportFormat::PdfA4Visual:
    case ExportFormat::PdfA3Visual:
      return kPrintPageFileName;
  }
  // Reached only for a value outside the listed enumerators.
  return stem;
}

std::string export_bytes(const Json& project, const ExportRun& run) {
  select_board(project);  // refuses a project without boards
  // One date string serves every board in an all-boards run.
  const std::string date = british_date(run.now);
  if (covers_all_boards(run)) {
    const auto boards = all_rows(project, run.cards);
    // Both outputs take the project name from the first planner, cleaned as above.
    return run.format == ExportFormat::Txt ? project_text(boards, project_name(project), date)
                                           : project_opml(boards, project_name(project));
  }
  const BoardRows board = board_rows(select_board(project), run.cards);
  switch (run.format) {
    case ExportFormat::Txt:
      return board_text(board, date);
    case ExportFormat::Opml:
      return board_opml(board);
    case ExportFormat::Svg:
      return wave_svg(board);
    case ExportFormat::PdfData:
      return data_page_html(board, date);
    case ExportFormat::PdfA4Visual:
      return visual_print_page(board, VisualSize::A4, date);
    case ExportFormat::PdfA3Visual:
      return visual_print_page(board, VisualSize::A3, date);
    case ExportFormat::ImgA4:
      return visual_svg(board, VisualSize::A4, date);
    case ExportFormat::ImgA3:
      return visual_svg(board, VisualSize::A3, date);
  }
  return {};
}

Json export_to_file(const Json& project, const ExportRun& run, const std::filesystem::path& out) {
  // Rendering finishes before anything is written, so a failure while building leaves no file.
  // "boards" counts every planner for all-boards runs and is 1 otherwise.
  const std::string bytes = export_bytes(project, run);
  files::write_file_atomically(out, bytes);
  return Json{{"path", out.string()},
              {"fileName", export_file_name(project, run)},
              {"boards", covers_all_boards(run) ? project["planners"].size() : 1},
              {"bytes", bytes.size()}};
}

}  // namespace vorlith::engine::exporting
