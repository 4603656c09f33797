// The story bible as Markdown files, one per section.
#include <set>

#include "engine/export/bible/bible.h"
#include "engine/export/text_util.h"

namespace vorlith::engine::exporting {

namespace {

// Document text on one line, as it is.
std::string plain_line(std::string_view text) {
  std::string out;
  // Each newline, carriage return or tab left after xml_clean becomes one space, and runs are not
  // collapsed. Only the ends are trimmed, so "A\n\nB" becomes "A  B".
  for (char c : xml_clean(text)) out += (c == '\n' || c == '\r' || c == '\t') ? ' ' : c;
  return trim(out);
}

// Document text on one line for Markdown (headings, list items, table cells):
// titles, names, POV and the like are text, never markup.
std::string one_line(std::string_view text) { return markdown_escape(plain_line(text)); }

// Table cells go through one_line, so a line break inside a value cannot end the table row early.
std::string cell(std::string_view text) { return one_line(text); }

// Inside a code span only a backtick means anything.
std::string without_backticks(std::string text) {
  // std::erase removes every backtick, not just the first.
  std::erase(text, '`');
  return text;
}

// A double-quoted YAML scalar; angle brackets as \u escapes, so a viewer that
// shows the front matter as text finds no tag in it either.
std::string yaml_text(std::string_view text) {
  std::string out = "\"";
  for (char c : plain_line(text)) {
    if (c == '<' || c == '>') {
      out += c == '<' ? "\\u003C" : "\\u003E";
      continue;
    }
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Selects how much escaping text_lines applies. Record text is fully escaped; Prose is escaped
// only where it could open HTML.
enum class Text { Record, Prose };

// The non-empty lines of a text, escaped for Markdown: a record's text (synopses,
// notes) fully, the writer's prose (already plain text) only where it could
// open HTML.
std::vector<std::string> text_lines(std::string_view text, Text kind = Text::Record) {
  std::vector<std::string> lines;
  const std::string clean = xml_clean(text);
  std::size_t start = 0;
  // The loop runs while start <= size, so the segment after the last newline is processed, as is
  // the whole text when it has no newline. Empty text gives one empty segment, which is then
  // dropped. Each line is trimmed, and blank lines are never returned.
  while (start <= clean.size()) {
    std::size_t end = clean.find('\n', start);
    if (end == std::string::npos) end = clean.size();
    std::string line = trim(std::string_view(clean).substr(start, end - start));
    if (!line.empty()) lines.push_back(markdown_escape(line, kind == Text::Prose));
    start = end + 1;
  }
  return lines;
}

// For example, label "Goal", text "Escape" and date "Ch 3" give "**Goal:** Escape (Ch 3)". With no
// label the result is just the text, and with no date nothing is added after it.
std::string dated(const BibleEntry& entry) {
  std::string line =
      entry.label.empty() ? one_line(entry.text) : "**" + one_line(entry.label) + ":** " + one_line(entry.text);
  if (!entry.date.empty()) line += " (" + one_line(entry.date) + ")";
  return line;
}

// A Markdown document built block by block, blocks separated by one empty line.
class Markdown {
 public:
  // A newline goes before every block but the first, and every block ends with a newline. Blocks
  // "a" and "b" therefore give "a\n\nb\n".
  void block(const std::string& text) {
    if (!out_.empty()) out_ += "\n";
    out_ += text + "\n";
  }
  void heading(int level, std::string_view text) { block(std::string(level, '#') + " " + one_line(text)); }
  // Each non-empty line becomes its own block, so a single line break in the source turns into a
  // paragraph break.
  void paragraphs(std::string_view text) {
    for (const auto& line : text_lines(text)) block(line);
  }
  // All the quoted lines go into one block, so the quote is not split by blank lines. The indent
  // lets a stack entry's quote sit under its list item. Text with no non-empty lines adds nothing.
  void quote(std::string_view text, const std::string& indent = "") {
    std::string lines;
    for (const auto& line : text_lines(text, Text::Prose)) lines += (lines.empty() ? "" : "\n") + indent + "> " + line;
    if (!lines.empty()) block(lines);
  }
  // An empty list adds no block. An item that spans several lines must carry its own indentation,
  // as notes() does with "\n  ".
  void list(const std::vector<std::string>& items) {
    if (!items.empty()) block("- " + join(items, "\n- "));
  }
  // Header labels are written as given; only the cell values pass through cell(). The rule row has
  // one "---" for each header column. Rows are not padded to the header's width.
  void table(const std::vector<std::string>& header, const std::vector<std::vector<std::string>>& rows) {
    std::vector<std::string> lines = {"| " + join(header, " | ") + " |"};
    std::vector<std::string> rule(header.size(), "---");
    lines.push_back("| " + join(rule, " | ") + " |");
    for (const auto& row : rows) {
      std::vector<std::string> cells;
      for (const auto& value : row) cells.push_back(cell(value));
      lines.push_back("| " + join(cells, " | ") + " |");
    }
    block(join(lines, "\n"));
  }
  // Moves the text out, which leaves out_ in a moved-from state. Each builder calls take() once,
  // at the end.
  std::string take() { return std::move(out_); }

 private:
  std::string out_;
};

std::string overview(const Bible& bible) {
  // One block without empty lines, as the overview has always been read.
  std::vector<std::string> lines = {"---", "title: " + yaml_text(bible.name),
                                    "generated: " + yaml_text(bible.generated), "---", "# " + one_line(bible.name)};
  // Reads as titled slots out of all slots, for example "3 of 10".
  lines.push_back("**Scenes:** " + std::to_string(bible.titled_slots) + " of " + std::to_string(bible.slot_count));
  lines.push_back("**Structure:** " + std::to_string(bible.acts) + (bible.acts == 1 ? " act" : " acts"));
  if (bible.words > 0) lines.push_back("**Words written:** " + with_thousands(static_cast<long long>(bible.words)));
  // Unlike the HTML overview, this heading is written even when there are no act spans, and
  // whether acts are labelled is not checked.
  lines.push_back("## Act Structure");
  for (const auto& span : bible.act_spans) {
    lines.push_back("- **" + one_line(span.name) + "** — scenes " + std::to_string(span.first) + "–" +
                    std::to_string(span.last));
  }
  // The note lines are appended directly to the single block, with no blank lines between them.
  const auto notes = text_lines(bible.notes);
  if (!notes.empty()) {
    lines.push_back("## Notes");
    lines.insert(lines.end(), notes.begin(), notes.end());
  }
  return join(lines, "\n") + "\n";
}

std::string chapters(const Bible& bible) {
  Markdown md;
  md.heading(1, "Chapter Outline");
  for (std::size_t c = 0; c < bible.chapters.size(); ++c) {
    const OutlineChapter& chapter = bible.chapters[c];
    md.heading(2, std::to_string(c + 1) + ". " + chapter.name);
    // The count is italic, and only exactly 1 takes the singular: "*1 word*", but "*0 words*".
    md.block("*" + with_thousands(static_cast<long long>(chapter.words)) + (chapter.words == 1 ? " word*" : " words*"));
    std::vector<std::string> lines;
    for (const auto& scene : chapter.scenes) {
      std::string line = "- **" + one_line(scene.title) + "**";
      // Only "done" and "progress" get a mark; any other status adds nothing.
      if (scene.status == "done") line += " ✓";
      if (scene.status == "progress") line += " …";
      lines.push_back(line);
      // Stacked titles are indented two spaces, so they render as sub-items of the scene above
      // them.
      for (const auto& title : scene.stack_titles) lines.push_back("  - " + one_line(title));
    }
    if (!lines.empty()) md.block(join(lines, "\n"));
  }
  return md.take();
}

std::string scenes(const Bible& bible) {
  Markdown md;
  md.heading(1, "Scene Outline");
  for (const auto& act : bible.scene_acts) {
    md.heading(2, act.name);
    for (const auto& scene : act.scenes) {
      std::string heading = "### " + std::to_string(scene.number) + ". " + one_line(scene.title);
      // The status goes in a code span. It uses plain_line rather than one_line, because Markdown
      // escapes inside a code span would show as literal backslashes. Backticks are removed, since
      // one would end the span.
      if (!scene.status.empty()) heading += " `" + without_backticks(plain_line(scene.status)) + "`";
      md.block(heading);
      std::vector<std::string> facts;
      if (!scene.pov.empty()) facts.push_back("**POV:** " + one_line(scene.pov));
      if (!scene.location.empty()) facts.push_back("**Location:** " + one_line(scene.location));
      if (!scene.characters.empty()) facts.push_back("**Characters:** " + one_line(join(scene.characters, ", ")));
      // The facts stay on one line, separated by "  |  ", and are left out entirely when none
      // exist.
      if (!facts.empty()) md.block(join(facts, "  |  "));
      md.paragraphs(scene.synopsis);
      md.quote(scene_plain_text(scene.card, scene.text));
      // Each stack entry is its own block, followed by its quote indented two spaces under the
      // item. The blank lines between blocks make this a loose list.
      for (const auto& entry : scene.stack) {
        std::string item = "- **" + one_line(entry.title) + "**";
        if (!entry.pov.empty()) item += " (POV: " + one_line(entry.pov) + ")";
        md.block(item);
        md.quote(scene_plain_text(entry.card, entry.text), "  ");
      }
    }
  }
  return md.take();
}

std::string character(const CharacterSheet& sheet) {
  Markdown md;
  // The front matter and the h1 form one block, so no blank line comes between the closing "---"
  // and the heading.
  md.block("---\ncharacter: " + yaml_text(sheet.name) + "\n---\n# " + one_line(sheet.name));
  std::vector<std::string> bio;
  for (const auto& [label, value] : sheet.bio) bio.push_back("**" + one_line(label) + ":** " + one_line(value));
  md.list(bio);
  if (!sheet.notes.empty()) {
    md.heading(2, "Notes");
    md.paragraphs(sheet.notes);
  }
  if (!sheet.motivations.empty()) {
    md.heading(2, "Motivations");
    for (const auto& group : sheet.motivations) {
      md.heading(3, group.title);
      std::vector<std::string> items;
      for (const auto& entry : group.entries) items.push_back(dated(entry));
      md.list(items);
    }
  }
  // Each pair holds a title and a pointer to its vector, so Facts and Backstory share one loop
  // without copying the entries. Either one is skipped when it is empty.
  for (const auto& [title, entries] : {std::pair{"Facts", &sheet.facts}, {"Backstory", &sheet.backstory}}) {
    if (entries->empty()) continue;
    md.heading(2, title);
    std::vector<std::string> items;
    for (const auto& entry : *entries) items.push_back(dated(entry));
    md.list(items);
  }
  if (!sheet.appearances.empty()) {
    md.heading(2, "Scene Appearances");
    std::vector<std::string> items;
    for (const auto& [number, title] : sheet.appearances) {
      items.push_back("Scene " + std::to_string(number) + ": " + one_line(title));
    }
    md.list(items);
  }
  return md.take();
}

std::string location(const LocationSheet& sheet) {
  Markdown md;
  // Unlike character(), this writes no front matter, only a level-one heading.
  md.heading(1, sheet.name);
  if (sheet.empty()) md.block("No profile data.");
  if (!sheet.notes.empty()) {
    md.heading(2, "Notes");
    md.paragraphs(sheet.notes);
  }
  for (const auto& group : sheet.groups) {
    md.heading(2, group.title);
    std::vector<std::string> items;
    for (const auto& entry : group.entries) items.push_back(dated(entry));
    md.list(items);
  }
  return md.take();
}

// When there are no groups, the empty message is the only block after the title. A group with an
// empty heading gets a table with no level-two heading.
std::string tables(const char* title, const std::vector<BibleTable>& groups, const std::vector<std::string>& header,
                   const char* empty) {
  Markdown md;
  md.heading(1, title);
  if (groups.empty()) md.block(empty);
  for (const auto& group : groups) {
    if (!group.heading.empty()) md.heading(2, group.heading);
    md.table(header, group.rows);
  }
  return md.take();
}

std::string relationships(const Bible& bible) {
  Markdown md;
  md.heading(1, "Character Relationships");
  if (bible.groups.empty() && bible.connections.empty()) md.block("No relationships defined.");
  if (!bible.groups.empty()) {
    md.heading(2, "Groups");
    std::vector<std::string> items;
    for (const auto& [name, members] : bible.groups) {
      items.push_back("**" + one_line(name) + "**" + (members.empty() ? "" : " — " + one_line(join(members, ", "))));
    }
    md.list(items);
  }
  if (!bible.connections.empty()) {
    md.heading(2, "Connections");
    std::vector<std::string> lines;
    for (const auto& connection : bible.connections) {
      // All connection lines go into one block, so the two-space sub-items stay attached to their
      // connection with no blank lines between.
      lines.push_back("- **" + one_line(connection.name) + "** — " + one_line(connection.type));
      for (const auto& end : connection.ends) lines.push_back("  - " + one_line(end));
      if (!connection.notes.empty()) lines.push_back("  - Notes: " + one_line(connection.notes));
    }
    md.block(join(lines, "\n"));
  }
  return md.take();
}

std::string notes(const Bible& bible) {
  Markdown md;
  md.heading(1, "Project Notes");
  if (bible.sticky_notes.empty()) md.block("No notes.");
  for (const auto& group : bible.sticky_notes) {
    if (!group.title.empty()) md.heading(2, group.title);
    std::vector<std::string> items;
    for (const auto& entry : group.entries) {
      const auto lines = text_lines(entry.text);
      // A note with several lines becomes one list item, with its extra lines indented two spaces
      // under the marker. A note with no non-empty lines gives an empty "- " item.
      items.push_back(join(lines, "\n  "));
    }
    md.list(items);
  }
  return md.take();
}

// A section with nothing in it still gets its file, so every section asked for
// is in the package and says why it is empty.
std::string empty_section(const char* title, const char* empty) {
  // The output is a level-one title followed by one block with the reason.
  Markdown md;
  md.heading(1, title);
  md.block(empty);
  return md.take();
}

// File names within a folder, each used once: a second "Ann" (or "Ann!") is "ann-2.md".
class UniqueNames {
 public:
  std::string take(const std::string& slug) {
    std::string name = slug;
    // The counter starts at 2 and rises past any name already taken. For example, slugs "ann",
    // "ann", "ann" give "ann", "ann-2", "ann-3". If "ann-2" was taken first, a later pair of "ann"
    // gives "ann" and then "ann-3".
    for (int k = 2; used_.count(name); ++k) name = slug + "-" + std::to_string(k);
    used_.insert(name);
    return name;
  }

 private:
  std::set<std::string> used_;
};

}  // namespace

// Files are added in the order of bible.sections. The fixed numeric prefixes make the names sort
// in the canonical section order. Characters and locations get one file per sheet inside a folder,
// or a single top-level file when there are no sheets.
Package bible_markdown(const Bible& bible) {
  Package files;
  const auto add = [&](std::string name, std::string content) {
    files.push_back({std::move(name), std::move(content)});
  };
  for (BibleSection section : bible.sections) {
    switch (section) {
      case BibleSection::Overview:
        add("00-overview.md", overview(bible));
        break;
      case BibleSection::Chapters:
        add("01-chapters.md", chapters(bible));
        break;
      case BibleSection::Scenes:
        add("02-scenes.md", scenes(bible));
        break;
      case BibleSection::Characters: {
        if (bible.characters.empty()) add("03-characters.md", empty_section("Characters", "No characters."));
        // A new UniqueNames is made for each folder, so a character and a location with the same
        // slug each keep the plain name.
        UniqueNames names;
        for (const auto& sheet : bible.characters) {
          add("03-characters/" + names.take(bible_slug(sheet.name)) + ".md", character(sheet));
        }
        break;
      }
      case BibleSection::Locations: {
        if (bible.locations.empty()) add("04-locations.md", empty_section("Locations", "No locations."));
        UniqueNames names;
        for (const auto& sheet : bible.locations) {
          add("04-locations/" + names.take(bible_slug(sheet.name)) + ".md", location(sheet));
        }
        break;
      }
      case BibleSection::StoryQuestions:
        add("05-story-questions.md", tables("Story Questions", bible.questions,
                                            {"Question", "Status", "Raised", "Answered"}, "No story questions."));
        break;
      case BibleSection::PlantsPayoffs:
        add("06-plants-payoffs.md",
            tables("Plants & Payoffs", bible.plants, {"Name", "Type", "Planted", "Paid Off"}, "No plants or payoffs."));
        break;
      case BibleSection::Knowledge: {
        std::vector<BibleTable> knowledge;
        // As in the HTML output, knowledge with no rows gives the empty message instead of a table
        // with only a header.
        if (!bible.knowledge.rows.empty()) knowledge.push_back(bible.knowledge);
        add("07-knowledge.md", tables("Knowledge Items", knowledge,
                                      {"Name", "Type", "Status", "Introduced", "Resolved"}, "No knowledge items."));
        break;
      }
      case BibleSection::Relationships:
        add("08-relationships.md", relationships(bible));
        break;
      case BibleSection::Notes:
        add("09-notes.md", notes(bible));
        break;
    }
  }
  return files;
}

}  // namespace vorlith::engine::exporting
