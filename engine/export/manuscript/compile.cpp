/*
 * Turns one board into a finished manuscript file. select_board picks the board from the project's
 * planners. compile_to_file builds a Manuscript from it with the compile settings. compile_bytes
 * renders that Manuscript as a zipped Word package, a zipped EPUB or plain text. The bytes are
 * then written atomically and a summary is returned. manuscript_format and extension_of map
 * between format names and the enum.
 */
#include "engine/export/manuscript/compile.h"

#include "engine/common/atomic_file.h"
#include "engine/common/uuid.h"
#include "engine/export/manuscript/docx_writer.h"
#include "engine/export/text_util.h"

namespace vorlith::engine::exporting {

namespace {

// Flattens a matter page's HTML into one line per scene paragraph, with no blank lines between
// them; callers add the spacing around the page.
void append_page_text(std::vector<std::string>& lines, const MatterPage& page) {
  for (const auto& paragraph : scene_paragraphs(page.html)) lines.push_back(paragraph_text(paragraph));
}

}  // namespace

ManuscriptFormat manuscript_format(const std::string& name) {
  if (name == "docx") return ManuscriptFormat::Docx;
  if (name == "epub") return ManuscriptFormat::Epub;
  if (name == "txt") return ManuscriptFormat::Text;
  // An unknown name is a caller error, so it is flagged InvalidRequest rather than given the
  // default kind a failed compile gets.
  throw CompileError("Unknown manuscript format '" + name + "': choose docx, epub or txt.", ErrorKind::InvalidRequest);
}

std::string extension_of(ManuscriptFormat format) {
  switch (format) {
    case ManuscriptFormat::Docx:
      return "docx";
    case ManuscriptFormat::Epub:
      return "epub";
    case ManuscriptFormat::Text:
      return "txt";
  }
  // Reached only if format holds a value outside the enum; falls back to the text extension.
  return "txt";
}

const Json& select_board(const Json& project, const std::string& name) {
  if (!project.is_object() || !project.contains("planners") || !project["planners"].is_array() ||
      project["planners"].empty()) {
    throw CompileError("The project has no boards.");
  }
  const Json& boards = project["planners"];
  for (const auto& board : boards) {
    if (!board.is_object()) continue;
    // With a name, the first object board whose name matches wins; without one, the board whose id
    // equals the project's activeId wins. Entries that are not objects are skipped.
    if (!name.empty() ? board.value("name", "") == name : board.value("id", "") == project.value("activeId", "")) {
      return board;
    }
  }
  if (!name.empty()) throw CompileError("The project has no board named '" + name + "'.");
  // No name was given and no board matched activeId, including when activeId is missing, so the
  // first entry is returned.
  return boards.front();
}

std::string manuscript_text(const Manuscript& m) {
  std::vector<std::string> lines;
  if (m.notice) {
    lines.push_back(to_upper(*m.notice));
    lines.emplace_back();
  }
  lines.push_back(to_upper(m.title));
  if (!m.author.empty()) lines.push_back("by " + m.author);
  lines.emplace_back();
  for (const auto& page : m.front) {
    append_page_text(lines, page);
    lines.emplace_back();
  }
  // A Hash separator prints "#" between beats; any other setting leaves an empty line there, so
  // beats are split by three blank lines in a row.
  const std::string separator = m.separator == Separator::Hash ? "#" : "";
  for (const auto& chapter : m.chapters) {
    lines.emplace_back();
    if (!chapter.heading.empty()) {
      for (const auto& line : chapter.heading) lines.push_back(line);
      lines.emplace_back();
    }
    bool first = true;
    for (const auto& beat : chapter.beats) {
      if (!first) {
        lines.emplace_back();
        lines.push_back(separator);
        lines.emplace_back();
      }
      for (const auto& paragraph : beat.paragraphs) lines.push_back(paragraph_text(paragraph));
      first = false;
    }
  }
  lines.emplace_back();
  lines.push_back("THE END");
  for (const auto& page : m.back) {
    lines.emplace_back();
    append_page_text(lines, page);
  }
  // Joining with newlines and then appending one more makes every line, the last included, end in
  // a newline.
  return join(lines, "\n") + "\n";
}

std::string compile_bytes(const Manuscript& manuscript, const CompileRun& run) {
  // One timestamp serves both the zip entry times and the EPUB identity.
  const std::time_t now = std::chrono::system_clock::to_time_t(run.now);
  switch (run.format) {
    case ManuscriptFormat::Docx:
      return zip_package(docx_package(manuscript), now);
    case ManuscriptFormat::Epub: {
      // An empty run.uuid draws a random identifier, so such EPUBs differ from run to run; the
      // tests pass a fixed one.
      const EpubIdentity identity{run.uuid.empty() ? engine::random_uuid() : run.uuid, now};
      return zip_package(epub_package(manuscript, run.cover ? &*run.cover : nullptr, identity), now);
    }
    case ManuscriptFormat::Text:
      return manuscript_text(manuscript);
  }
  // Reached only for a format outside the enum.
  return {};
}

Json compile_to_file(const Json& board, const CompileRun& run, const std::filesystem::path& out) {
  const Manuscript manuscript = build_manuscript(board, compile_settings(board, run.options));
  const std::string bytes = compile_bytes(manuscript, run);
  // Building and rendering both run before this write, so a throw from either happens before
  // anything touches out.
  files::write_file_atomically(out, bytes);
  std::size_t beats = 0;
  // Beats are counted from the built manuscript, so only beats that made it into the compile are
  // counted.
  for (const auto& chapter : manuscript.chapters) beats += chapter.beats.size();
  return Json{{"path", out.string()},
              {"format", extension_of(run.format)},
              {"title", manuscript.title},
              {"fileName", manuscript_file_name(manuscript.title, extension_of(run.format))},
              {"chapters", manuscript.chapters.size()},
              {"beats", beats},
              {"words", manuscript.words},
              {"bytes", bytes.size()}};
}

}  // namespace vorlith::engine::exporting
