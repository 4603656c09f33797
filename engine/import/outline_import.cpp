/*
 * Turns a Markdown or OPML outline into a project JSON document. import_outline_file reads the
 * file under a size cap and passes its name and text to import_outline_text. That function picks
 * the reader by extension, checks Markdown for UTF-8, and lets an OPML head title replace the name
 * taken from the file. outline_project then lays the chapters onto one new board: a slot per
 * chapter, a stack entry per beat, and any prose stored as a first "Imported" version in
 * beatSnapshots, keyed by slot and beat index. The document goes through
 * project::normalise_project before it is returned, and an EngineError raised during the import
 * gets the file's path before it is rethrown.
 */
#include "engine/import/outline_import.h"

#include <nlohmann/json.hpp>

#include <set>
#include <stdexcept>

#include "engine/common/atomic_file.h"
#include "engine/common/markup.h"
#include "engine/common/text.h"
#include "engine/common/utf8.h"
#include "engine/import/import_error.h"
#include "engine/import/markdown_outline.h"
#include "engine/import/opml_outline.h"
#include "engine/project/board.h"
#include "engine/project/project_file.h"

namespace vorlith::engine::import {

namespace {

// Id placed in every slot and stack entry. The import makes no cards, so titles, notes and
// versions carry the whole outline.
constexpr int kBlankCard = -1;

// An empty title or note is stored as null rather than "", as the test's beat "b" with no note
// shows.
Json text_or_null(const std::string& text) { return text.empty() ? Json(nullptr) : Json(text); }

// A one-entry version list holding the prose rendered by imported_version_html, labelled
// "Imported" and stamped now_ms.
Json version_list(const std::string& prose, std::int64_t now_ms) {
  return Json::array({{{"ts", now_ms}, {"label", "Imported"}, {"html", imported_version_html(prose)}}});
}

// Outlines are UTF-8 (as the Markdown and OPML tools write them); a file in an
// older encoding is refused with where its first foreign byte is, rather than
// imported into text the project could never save.
void require_utf8(std::string_view text) {
  // first_invalid_utf8 returns npos for well-formed text. Otherwise the offset is turned into a
  // line and column for the writer's message, and the offending byte's value goes into the second
  // argument.
  const std::size_t bad = first_invalid_utf8(text);
  if (bad == std::string_view::npos) return;
  const TextPosition at = position_of(text, bad);
  throw ImportError(not_utf8_message(at.line, at.column),
                    "byte " + std::to_string(static_cast<unsigned char>(text[bad])) + " is not UTF-8");
}

}  // namespace

std::string project_name_from_file(std::string_view file_name) {
  // Only the last path component is used and only its last extension dropped. For example,
  // "/tmp/x/ _draft_ .markdown" gives " _draft_ ", then "  draft  ", then "draft"; ".md" has its
  // only dot at 0 and is erased to nothing.
  std::string stem = std::filesystem::path(std::string(file_name)).filename().string();
  if (const auto dot = stem.rfind('.'); dot != std::string::npos) stem.erase(dot);
  for (char& c : stem) {
    if (c == '_') c = ' ';
  }
  stem = trim(stem);
  return stem.empty() ? "Imported Story" : stem;
}

std::string imported_version_html(std::string_view prose) {
  std::string html;
  std::string paragraph;
  auto flush = [&] {
    const std::string text = trim(paragraph);
    if (!text.empty()) html += "<p>" + html_escape(text) + "</p>";
    paragraph.clear();
  };
  std::size_t pos = 0;
  // The loop runs while pos equals prose.size() too, so a last line without a newline is still
  // read. A trailing newline yields one empty last line, which only flushes; empty prose gives "".
  while (pos <= prose.size()) {
    std::size_t end = prose.find('\n', pos);
    if (end == std::string_view::npos) end = prose.size();
    const std::string line = trim(prose.substr(pos, end - pos));
    if (line.empty()) {
      flush();
    } else {
      // Trimmed lines of one paragraph are joined by a single space, so "a \n  b" becomes "a b".
      if (!paragraph.empty()) paragraph += ' ';
      paragraph += line;
    }
    pos = end + 1;
  }
  flush();
  return html;
}

Json outline_project(const Outline& chapters, const std::string& project_name, std::int64_t now_ms) {
  if (chapters.empty()) throw ImportError(kNoContentMessage);
  const std::size_t n = chapters.size();
  // The per-slot fields are written by index i for each chapter. A slot whose chapter has no beats
  // keeps the stack fields new_board gave it (null in the OPML test).
  Json board = project::new_board(project_name, n);
  Json& chapter_order = board["chapterOrder"] = Json::array();
  board["chapterTitles"] = Json::array_t(n, nullptr);
  board["slotChapterTags"] = Json::array_t(n, nullptr);
  Json snapshots = Json::object();
  std::set<std::string> listed;
  for (std::size_t i = 0; i < n; ++i) {
    const OutlineChapter& chapter = chapters[i];
    board["slotIds"][i] = kBlankCard;
    board["notes"][i] = text_or_null(chapter.note);
    board["titles"][i] = text_or_null(chapter.title);
    // Chapter prose is keyed "vl:snap:<slot>:x" and beat prose "vl:snap:<slot>:<beat>". For
    // example, the second chapter's first beat is "vl:snap:1:0".
    if (!chapter.prose.empty()) snapshots["vl:snap:" + std::to_string(i) + ":x"] = version_list(chapter.prose, now_ms);
    if (chapter.beats.empty()) continue;
    Json stack = Json::array();
    Json titles = Json::array();
    Json notes = Json::array();
    for (std::size_t j = 0; j < chapter.beats.size(); ++j) {
      const OutlineBeat& beat = chapter.beats[j];
      stack.push_back(kBlankCard);
      titles.push_back(text_or_null(beat.title));
      notes.push_back(text_or_null(beat.note));
      if (!beat.prose.empty()) {
        snapshots["vl:snap:" + std::to_string(i) + ":" + std::to_string(j)] = version_list(beat.prose, now_ms);
      }
    }
    board["slotStacks"][i] = std::move(stack);
    board["stackTitles"][i] = std::move(titles);
    board["stackNotes"][i] = std::move(notes);
    // One null status per beat, so all four stack arrays of a slot have the beat count as their
    // length.
    board["stackStatuses"][i] = Json::array_t(chapter.beats.size(), nullptr);
    // Untitled chapters keep a null tag and stay out of chapterOrder.
    if (!chapter.title.empty()) {
      board["slotChapterTags"][i] = chapter.title;
      // A chapter is known by its name: two chapters of one name are one chapter.
      if (listed.insert(chapter.title).second) chapter_order.push_back(chapter.title);
    }
  }
  // activeId names the single board. normalise_project runs on the assembled document, after every
  // field above is set.
  Json document = {{"version", 1}, {"activeId", board["id"]}, {"beatSnapshots", std::move(snapshots)}};
  document["planners"] = Json::array({std::move(board)});
  project::normalise_project(document);
  return document;
}

OutlineImport import_outline_text(std::string_view file_name, std::string_view text, std::int64_t now_ms) {
  // The extension is lowered first, so "Story.MD" reads as Markdown.
  const std::string extension = lower_ascii(std::filesystem::path(std::string(file_name)).extension().string());
  OutlineImport result;
  result.project_name = project_name_from_file(file_name);
  Outline chapters;
  if (extension == ".md" || extension == ".markdown") {
    // Only the Markdown path checks UTF-8 here; the OPML text goes straight to read_opml_outline.
    require_utf8(text);
    chapters = read_markdown_outline(text);
  } else if (extension == ".opml" || extension == ".xml") {
    OpmlOutline opml = read_opml_outline(text);
    if (!opml.title.empty()) result.project_name = opml.title;
    chapters = std::move(opml.chapters);
  } else {
    throw EngineError(ErrorKind::InvalidRequest, "An outline import reads .md, .markdown, .opml or .xml files, not '" +
                                std::string(file_name) + "'");
  }
  // Counts every chapter read, including repeated names that chapterOrder lists once.
  result.chapters = chapters.size();
  result.project = outline_project(chapters, result.project_name, now_ms);
  return result;
}

OutlineImport import_outline_file(const std::filesystem::path& path, std::int64_t now_ms) {
  // The cap is 64u << 20 bytes, that is 64 MiB.
  const std::string text = files::read_file(path, kMaxOutlineFileBytes);
  try {
    return import_outline_text(path.filename().string(), text, now_ms);
  } catch (EngineError& error) {
    error.set_file(path);
    throw;
  }
}

// Wall-clock milliseconds since the system clock's epoch, the unit of a version's ts.
std::int64_t now_milliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace vorlith::engine::import
