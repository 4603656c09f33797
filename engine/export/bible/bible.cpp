/*
 * Turns a project into a story bible, either one HTML page or a ZIP of Markdown files, then names
 * it and writes it. produce() builds the bible once and renders it in the chosen format;
 * bible_bytes returns the result, and bible_to_file writes it atomically and reports what it
 * wrote.
 */
#include "engine/export/bible/bible.h"

#include <stdexcept>

#include "engine/common/atomic_file.h"
#include "engine/export/manuscript/compile.h"
#include "engine/export/plan/plan_exports.h"
#include "engine/export/text_util.h"

namespace vorlith::engine::exporting {

BibleFormat bible_format(const std::string& name) {
  if (name == "html") return BibleFormat::Html;
  if (name == "md") return BibleFormat::Markdown;
  throw CompileError("Unknown story bible format '" + name + "': choose html or md.", ErrorKind::InvalidRequest);
}

std::string bible_slug(const std::string& name) {
  std::string slug;
  bool blank = false;
  // Characters outside the kept set are dropped without counting as a blank, so "Dark  Tower!"
  // gives "dark-tower" and "a.b" gives "ab"; a blank before the first kept character never adds a
  // dash.
  for (char c : trim(name)) {
    const bool is_blank = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    if (is_blank) {
      blank = true;
      continue;
    }
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    if (!((lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9') || lower == '-' || lower == '_')) continue;
    if (blank && !slug.empty()) slug += '-';
    blank = false;
    slug += lower;
  }
  if (slug.size() > 60) slug.resize(60);
  return slug.empty() ? "untitled" : slug;
}

std::string bible_file_name(const Json& project, BibleFormat format) {
  if (format == BibleFormat::Html) return kPrintPageFileName;
  // A board without a name gives "untitled-bible.zip".
  return bible_slug(select_board(project).value("name", "")) + "-bible.zip";
}

namespace {

struct BibleOutput {
  std::string bytes;
  std::size_t sections = 0;
};

BibleOutput produce(const Json& project, const BibleRun& run) {
  const Bible bible = build_bible(project, bible_options(run.options), run.now);
  // An empty selection is refused before anything is rendered or written.
  if (bible.sections.empty()) throw CompileError("Choose at least one section for the story bible.", ErrorKind::InvalidRequest);
  if (run.format == BibleFormat::Html) return {bible_html(bible), bible.sections.size()};
  // The run's time, in seconds, goes to zip_package along with the files.
  return {zip_package(bible_markdown(bible), std::chrono::system_clock::to_time_t(run.now)), bible.sections.size()};
}

}  // namespace

std::string bible_bytes(const Json& project, const BibleRun& run) { return produce(project, run).bytes; }

Json bible_to_file(const Json& project, const BibleRun& run, const std::filesystem::path& out) {
  const BibleOutput output = produce(project, run);
  files::write_file_atomically(out, output.bytes);
  // The path reported is `out` as given, not the file a link leads to.
  return Json{{"path", out.string()},
              {"fileName", bible_file_name(project, run.format)},
              {"sections", output.sections},
              {"bytes", output.bytes.size()}};
}

}  // namespace vorlith::engine::exporting
