/*
 * Turns Markdown text into chapters and beats: it first splits the text into headings, each with
 * the trimmed prose below it, and then chooses levels. The beat level is the deepest level that
 * carries prose, or the deepest level of all when none does. The next shallower level present
 * holds the chapters. When no shallower level exists, headings on that one level are grouped by
 * whether they carry prose. Text before the first heading is dropped.
 */
#include "engine/import/markdown_outline.h"

#include <algorithm>
#include <optional>
#include <set>

#include "engine/import/import_error.h"
#include "engine/common/text.h"

namespace vorlith::engine::import {

namespace {

struct Heading {
  int level = 0;
  std::string title;
  std::string prose;
  bool has_prose() const { return !prose.empty(); }
};

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// "## Title ##" -> level 2, "Title"; nothing when the line is not a heading.
std::optional<Heading> parse_heading(std::string_view line) {
  std::size_t level = 0;
  while (level < line.size() && line[level] == '#') ++level;
  // A heading needs one to six hashes followed by a blank, so #No space, seven hashes and a line
  // of only hashes all stay prose.
  if (level < 1 || level > 6 || level >= line.size() || !is_blank(line[level])) return std::nullopt;
  std::string_view title = line.substr(level);
  // A closing run of hashes belongs to the heading syntax, not the title.
  std::size_t end = title.size();
  while (end > 0 && is_blank(title[end - 1])) --end;
  std::size_t hashes = end;
  while (hashes > 0 && title[hashes - 1] == '#') --hashes;
  // Closing hashes are cut only when a blank comes before them: in Title ## they go, in C# they
  // stay.
  if (hashes < end && hashes > 0 && is_blank(title[hashes - 1])) end = hashes;
  std::string trimmed = trim(title.substr(0, end));
  if (trimmed.empty()) return std::nullopt;
  return Heading{static_cast<int>(level), std::move(trimmed), {}};
}

std::vector<Heading> split_headings(std::string_view text) {
  std::vector<Heading> headings;
  std::string prose;
  // Gives the prose gathered so far to the latest heading; prose before the first heading has no
  // owner and is discarded.
  auto close = [&] {
    if (!headings.empty()) headings.back().prose = trim(prose);
    prose.clear();
  };
  std::size_t pos = 0;
  // The <= also reads the text after the last newline, and an empty text still passes through as
  // one empty line.
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (auto heading = parse_heading(line)) {
      close();
      headings.push_back(std::move(*heading));
    } else {
      prose.append(line);
      prose += '\n';
    }
    pos = end + 1;
  }
  close();
  return headings;
}

OutlineChapter chapter_of(const Heading& heading) { return {heading.title, heading.prose, heading.prose, {}}; }
OutlineBeat beat_of(const Heading& heading) { return {heading.title, heading.prose, heading.prose}; }

Outline with_chapter_level(const std::vector<Heading>& headings, int chapter_level, int prose_level) {
  Outline chapters;
  for (const auto& heading : headings) {
    if (heading.level == chapter_level) {
      chapters.push_back(chapter_of(heading));
    } else if (heading.level == prose_level) {
      // A beat that comes before any chapter gets an untitled chapter, as in [a] One[b].
      if (chapters.empty()) chapters.push_back({});
      chapters.back().beats.push_back(beat_of(heading));
    }
  }
  return chapters;
}

Outline by_prose(const std::vector<Heading>& headings) {
  Outline chapters;
  bool in_chapter = false;  // prose sections before the first bare heading stand alone
  for (const auto& heading : headings) {
    // A bare heading always opens a chapter and switches grouping on; before that, each heading
    // with prose is a chapter of its own. For a x, One, b y, c z this gives a[] One[b,c].
    if (!heading.has_prose() || !in_chapter) {
      in_chapter = in_chapter || !heading.has_prose();
      chapters.push_back(chapter_of(heading));
    } else {
      chapters.back().beats.push_back(beat_of(heading));
    }
  }
  return chapters;
}

}  // namespace

Outline read_markdown_outline(std::string_view text) {
  const std::vector<Heading> headings = split_headings(text);
  if (headings.empty()) throw ImportError(kNoHeadingsMessage);

  std::set<int> levels;
  int prose_level = 0;
  for (const auto& heading : headings) {
    levels.insert(heading.level);
    if (heading.has_prose()) prose_level = std::max(prose_level, heading.level);
  }
  if (prose_level == 0) prose_level = *levels.rbegin();
  const auto above = levels.lower_bound(prose_level);
  // lower_bound finds the prose level itself, and the entry before it is the next shallower level.
  // With levels 1, 2 and 3 and prose on 3, level 2 holds the chapters and level 1 is ignored.
  if (above != levels.begin()) return with_chapter_level(headings, *std::prev(above), prose_level);

  const bool some_with = std::any_of(headings.begin(), headings.end(), [](const auto& h) { return h.has_prose(); });
  const bool some_without = std::any_of(headings.begin(), headings.end(), [](const auto& h) { return !h.has_prose(); });
  // When every heading has prose, or none does, each heading becomes a chapter without beats.
  if (some_with && some_without) return by_prose(headings);
  Outline chapters;
  for (const auto& heading : headings) chapters.push_back(chapter_of(heading));
  return chapters;
}

}  // namespace vorlith::engine::import
