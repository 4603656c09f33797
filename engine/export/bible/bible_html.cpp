// The story bible as a printable page: a cover, then each section from a new page.
#include "engine/export/bible/bible.h"
#include "engine/export/print_page.h"
#include "engine/export/scene_text.h"
#include "engine/export/text_util.h"

namespace vorlith::engine::exporting {

namespace {

constexpr const char* kStyle = R"(*{box-sizing:border-box}
html{-webkit-print-color-adjust:exact;print-color-adjust:exact}
body{margin:0;font-family:Georgia,"Times New Roman",serif;font-size:11pt;line-height:1.5;color:#1e293b}
.cover{margin:0 0 10mm;padding:12mm 0 8mm;border-bottom:1px solid #cbd5e1}
.cover h1{margin:0;font-size:28pt;font-weight:normal}
.cover .kind{margin:2mm 0 0;font-size:13pt;letter-spacing:.12em;text-transform:uppercase;color:#475569}
.cover .date{margin:1mm 0 0;color:#64748b;font-size:10pt}
section+section{break-before:page}
h2{margin:0 0 5mm;font-size:18pt;font-weight:normal;border-bottom:1px solid #e2e8f0;padding-bottom:2mm}
h3{margin:6mm 0 2mm;font-size:13pt}
h4{margin:4mm 0 1.5mm;font-size:11pt;color:#334155}
h5{margin:3mm 0 1mm;font-size:10pt;color:#475569;text-transform:uppercase;letter-spacing:.05em}
p{margin:0 0 2mm}
ul,ol{margin:0 0 3mm;padding-left:6mm}
table{width:100%;border-collapse:collapse;margin:0 0 4mm;font-size:10pt}
th,td{text-align:left;vertical-align:top;padding:1.2mm 2mm;border-bottom:1px solid #e2e8f0}
th{color:#475569;font-weight:bold;background:#f8fafc}
table.stats{width:auto}
.tag{display:inline-block;margin-left:2mm;padding:0 2mm;border-radius:2mm;background:#f1f5f9;color:#475569;font-size:8.5pt;font-weight:normal;vertical-align:middle}
.words{color:#64748b;font-size:9.5pt;font-weight:normal;font-style:italic}
.meta{color:#475569;font-size:10pt}
.synopsis{font-style:italic}
.text{margin:1mm 0 3mm;padding-left:4mm;border-left:2px solid #e2e8f0;color:#334155}
.scene,.sheet{break-inside:avoid-page}
.sheet{margin-bottom:8mm}
.empty{color:#64748b;font-style:italic}
.date{color:#64748b}
)";

std::string e(std::string_view text) { return xml_escape(text); }

std::string paragraphs(const std::string& text) {
  std::string html;
  for (const auto& paragraph : scene_paragraphs(text)) html += "<p>" + e(paragraph_text(paragraph)) + "</p>";
  return html;
}

// The text is inserted without escaping. Every caller passes a fixed string literal, so none of it
// comes from the document.
std::string empty_note(const char* text) { return std::string("<p class=\"empty\">") + text + "</p>"; }

// The header labels and every cell are escaped. Rows are written exactly as given, so a row
// shorter or longer than the header is neither padded nor cut.
std::string table(const std::vector<std::string>& header, const std::vector<std::vector<std::string>>& rows) {
  std::string html = "<table><thead><tr>";
  for (const auto& label : header) html += "<th>" + e(label) + "</th>";
  html += "</tr></thead><tbody>";
  for (const auto& row : rows) {
    html += "<tr>";
    for (const auto& value : row) html += "<td>" + e(value) + "</td>";
    html += "</tr>";
  }
  return html + "</tbody></table>";
}

// The bold label with its colon appears only when the label is non-empty, and the parenthesised
// date only when the date is non-empty. For example, label "Goal", text "Escape" and date "Ch 3"
// give a list item "Goal: Escape (Ch 3)", with the label in strong and the date in a span of class
// date.
std::string entry_item(const BibleEntry& entry) {
  std::string html = "<li>";
  if (!entry.label.empty()) html += "<strong>" + e(entry.label) + ":</strong> ";
  html += e(entry.text);
  if (!entry.date.empty()) html += " <span class=\"date\">(" + e(entry.date) + ")</span>";
  return html + "</li>";
}

std::string entry_list(const std::vector<BibleEntry>& entries) {
  std::string html = "<ul>";
  for (const auto& entry : entries) html += entry_item(entry);
  return html + "</ul>";
}

// Scenes reports titled_slots, not every slot. The Words Written row is added only when words > 0,
// so a board with no written text shows no zero row. The Act Structure table appears only when
// acts are labelled and at least one span exists. Notes appear only when the trimmed notes are
// non-empty.
std::string overview(const Bible& bible) {
  std::vector<std::vector<std::string>> stats = {{"Scenes", std::to_string(bible.titled_slots)},
                                                 {"Acts", std::to_string(bible.acts)}};
  if (bible.words > 0) stats.push_back({"Words Written", with_thousands(static_cast<long long>(bible.words))});
  stats.push_back({"Characters", std::to_string(bible.character_count)});
  std::string html = "<table class=\"stats\"><tbody>";
  for (const auto& row : stats) html += "<tr><th>" + e(row[0]) + "</th><td>" + e(row[1]) + "</td></tr>";
  html += "</tbody></table>";
  if (bible.labelled_acts && !bible.act_spans.empty()) {
    std::vector<std::vector<std::string>> rows;
    for (const auto& span : bible.act_spans) {
      // The name and range are escaped inside table(). A span with first 1 and last 4 reads
      // "Scenes 1–4".
      rows.push_back({span.name, "Scenes " + std::to_string(span.first) + "–" + std::to_string(span.last)});
    }
    html += "<h3>Act Structure</h3>" + table({"Act", "Range"}, rows);
  }
  if (!bible.notes.empty()) html += "<h3>Notes</h3>" + paragraphs(bible.notes);
  return html;
}

std::string status_tag(const std::string& status) {
  return status.empty() ? std::string() : " <span class=\"tag\">" + e(status) + "</span>";
}

// Chapters are numbered from 1 by their position. Only a count of exactly 1 takes "word". A
// chapter with no scenes gets its heading alone, with no empty list. Each scene's stacked titles
// become a list nested inside that scene's item.
std::string chapters(const Bible& bible) {
  std::string html;
  for (std::size_t c = 0; c < bible.chapters.size(); ++c) {
    const OutlineChapter& chapter = bible.chapters[c];
    html += "<h3>" + std::to_string(c + 1) + ". " + e(chapter.name) + " <span class=\"words\">" +
            with_thousands(static_cast<long long>(chapter.words)) + (chapter.words == 1 ? " word" : " words") +
            "</span></h3>";
    if (chapter.scenes.empty()) continue;
    html += "<ul>";
    for (const auto& scene : chapter.scenes) {
      html += "<li>" + e(scene.title) + status_tag(scene.status);
      if (!scene.stack_titles.empty()) {
        html += "<ul>";
        for (const auto& title : scene.stack_titles) html += "<li>" + e(title) + "</li>";
        html += "</ul>";
      }
      html += "</li>";
    }
    html += "</ul>";
  }
  return html;
}

// Each act gets an h3, and each scene a div of class scene, which the stylesheet keeps from
// breaking across a page. The facts are joined with " · " and escaped after joining, so the
// separator and the text are escaped together. The synopsis is split into paragraphs. Stack
// entries form a nested list, each with its own bold title, optional POV and text block.
std::string scenes(const Bible& bible) {
  std::string html;
  for (const auto& act : bible.scene_acts) {
    html += "<h3>" + e(act.name) + "</h3>";
    for (const auto& scene : act.scenes) {
      html += "<div class=\"scene\"><h4>" + std::to_string(scene.number) + ". " + e(scene.title) +
              status_tag(scene.status) + "</h4>";
      std::vector<std::string> facts;
      if (!scene.pov.empty()) facts.push_back("POV: " + scene.pov);
      if (!scene.location.empty()) facts.push_back("Location: " + scene.location);
      if (!scene.characters.empty()) facts.push_back("Characters: " + join(scene.characters, ", "));
      if (!facts.empty()) html += "<p class=\"meta\">" + e(join(facts, " · ")) + "</p>";
      if (!scene.synopsis.empty()) html += "<div class=\"synopsis\">" + paragraphs(scene.synopsis) + "</div>";
      // scene_safe_html already returns markup, so it is added without escaping; escaping it again
      // would print the tags as text. The text div is added only when that markup is non-empty.
      const std::string text = scene_safe_html(scene.card, scene.text);
      if (!text.empty()) html += "<div class=\"text\">" + text + "</div>";
      if (!scene.stack.empty()) {
        html += "<ul>";
        for (const auto& entry : scene.stack) {
          html += "<li><strong>" + e(entry.title) + "</strong>";
          if (!entry.pov.empty()) html += " (POV: " + e(entry.pov) + ")";
          const std::string entry_text = scene_safe_html(entry.card, entry.text);
          if (!entry_text.empty()) html += "<div class=\"text\">" + entry_text + "</div>";
          html += "</li>";
        }
        html += "</ul>";
      }
      html += "</div>";
    }
  }
  return html;
}

// A single note stands in for the whole section when there are no sheets. Each sheet is an article
// whose parts each appear only when non-empty: the bio pairs as a stats table, then notes,
// motivation groups under h5 titles, facts, backstory and numbered scene appearances.
std::string characters(const Bible& bible) {
  if (bible.characters.empty()) return empty_note("No characters.");
  std::string html;
  for (const auto& sheet : bible.characters) {
    html += "<article class=\"sheet\"><h3>" + e(sheet.name) + "</h3>";
    if (!sheet.bio.empty()) {
      html += "<table class=\"stats\"><tbody>";
      for (const auto& [label, value] : sheet.bio)
        html += "<tr><th>" + e(label) + "</th><td>" + e(value) + "</td></tr>";
      html += "</tbody></table>";
    }
    if (!sheet.notes.empty()) html += "<h4>Notes</h4>" + paragraphs(sheet.notes);
    if (!sheet.motivations.empty()) {
      html += "<h4>Motivations</h4>";
      for (const auto& group : sheet.motivations) html += "<h5>" + e(group.title) + "</h5>" + entry_list(group.entries);
    }
    if (!sheet.facts.empty()) html += "<h4>Facts</h4>" + entry_list(sheet.facts);
    if (!sheet.backstory.empty()) html += "<h4>Backstory</h4>" + entry_list(sheet.backstory);
    if (!sheet.appearances.empty()) {
      html += "<h4>Scene Appearances</h4><ul>";
      for (const auto& [number, title] : sheet.appearances) {
        html += "<li>Scene " + std::to_string(number) + ": " + e(title) + "</li>";
      }
      html += "</ul>";
    }
    html += "</article>";
  }
  return html;
}

// The "No profile data." note is added whenever sheet.empty() is true. The notes and groups are
// still rendered afterwards on their own conditions.
std::string locations(const Bible& bible) {
  if (bible.locations.empty()) return empty_note("No locations.");
  std::string html;
  for (const auto& sheet : bible.locations) {
    html += "<article class=\"sheet\"><h3>" + e(sheet.name) + "</h3>";
    if (sheet.empty()) html += empty_note("No profile data.");
    if (!sheet.notes.empty()) html += paragraphs(sheet.notes);
    for (const auto& group : sheet.groups) html += "<h4>" + e(group.title) + "</h4>" + entry_list(group.entries);
    html += "</article>";
  }
  return html;
}

// Story questions, plants and knowledge all use this. An empty group list yields only the given
// note. A group with an empty heading gets its table with no h3 above it.
std::string tables(const std::vector<BibleTable>& groups, const std::vector<std::string>& header, const char* empty) {
  if (groups.empty()) return empty_note(empty);
  std::string html;
  for (const auto& group : groups) {
    if (!group.heading.empty()) html += "<h3>" + e(group.heading) + "</h3>";
    html += table(header, group.rows);
  }
  return html;
}

// The empty note appears only when both groups and connections are empty. A group's members follow
// an em dash, and the dash is left out when there are no members. A connection's sub-list is
// opened only when it has ends or notes, so no empty list is written.
std::string relationships(const Bible& bible) {
  if (bible.groups.empty() && bible.connections.empty()) return empty_note("No relationships defined.");
  std::string html;
  if (!bible.groups.empty()) {
    html += "<h3>Groups</h3><ul>";
    for (const auto& [name, members] : bible.groups) {
      html +=
          "<li><strong>" + e(name) + "</strong>" + (members.empty() ? "" : " — " + e(join(members, ", "))) + "</li>";
    }
    html += "</ul>";
  }
  if (!bible.connections.empty()) {
    html += "<h3>Connections</h3><ul>";
    for (const auto& connection : bible.connections) {
      html += "<li><strong>" + e(connection.name) + "</strong> <span class=\"tag\">" + e(connection.type) + "</span>";
      if (!connection.ends.empty() || !connection.notes.empty()) {
        html += "<ul>";
        for (const auto& end : connection.ends) html += "<li>" + e(end) + "</li>";
        if (!connection.notes.empty()) html += "<li>Notes: " + e(connection.notes) + "</li>";
        html += "</ul>";
      }
      html += "</li>";
    }
    html += "</ul>";
  }
  return html;
}

std::string notes(const Bible& bible) {
  if (bible.sticky_notes.empty()) return empty_note("No notes.");
  std::string html;
  for (const auto& group : bible.sticky_notes) {
    if (!group.title.empty()) html += "<h3>" + e(group.title) + "</h3>";
    html += "<ul>";
    // Each entry's text may hold several paragraphs, so it is wrapped in p elements inside the
    // list item.
    for (const auto& entry : group.entries) html += "<li>" + paragraphs(entry.text) + "</li>";
    html += "</ul>";
  }
  return html;
}

// Maps a section to its body markup. Each case hands back a complete fragment, and bible_html
// wraps it in a section with its heading.
std::string section_body(const Bible& bible, BibleSection section) {
  switch (section) {
    case BibleSection::Overview:
      return overview(bible);
    case BibleSection::Chapters:
      return chapters(bible);
    case BibleSection::Scenes:
      return scenes(bible);
    case BibleSection::Characters:
      return characters(bible);
    case BibleSection::Locations:
      return locations(bible);
    case BibleSection::StoryQuestions:
      return tables(bible.questions, {"Question", "Status", "Raised", "Answered"}, "No story questions.");
    case BibleSection::PlantsPayoffs:
      return tables(bible.plants, {"Name", "Type", "Planted", "Paid Off"}, "No plants or payoffs.");
    case BibleSection::Knowledge: {
      std::vector<BibleTable> knowledge;
      // Knowledge is one table, wrapped in a vector only when it has rows. An empty knowledge
      // table therefore shows the "No knowledge items." note rather than a table with only a
      // header.
      if (!bible.knowledge.rows.empty()) knowledge.push_back(bible.knowledge);
      return tables(knowledge, {"Name", "Type", "Status", "Introduced", "Resolved"}, "No knowledge items.");
    }
    case BibleSection::Relationships:
      return relationships(bible);
    case BibleSection::Notes:
      return notes(bible);
  }
  // Reached only for a value outside the listed enumerators, which then gets an empty body under
  // its heading.
  return {};
}

}  // namespace

// Builds the cover from the escaped name and generation date, then one section per entry of
// bible.sections in that order, each headed by its title from bible_section_info. The page is
// titled "name — Story Bible" and set to A4 with 18mm and 20mm margins.
std::string bible_html(const Bible& bible) {
  std::string body = "<header class=\"cover\"><h1>" + e(bible.name) +
                     "</h1><p class=\"kind\">Story Bible</p><p class=\"date\">Generated " + e(bible.date) +
                     "</p></header>\n";
  for (BibleSection section : bible.sections) {
    body += "<section><h2>" + e(bible_section_info(section).title) + "</h2>" + section_body(bible, section) +
            "</section>\n";
  }
  return print_page_html(
      PrintPage{bible.name + " — Story Bible", "@page{size:A4;margin:18mm 20mm}", kStyle, body, false});
}

}  // namespace vorlith::engine::exporting
