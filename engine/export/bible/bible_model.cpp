// The board side of the story bible: options, overview, chapter and scene outlines.
#include "engine/export/bible/bible_model.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "engine/export/manuscript/compile.h"
#include "engine/export/manuscript/manuscript.h"
#include "engine/export/plan/plan_exports.h"
#include "engine/export/safe_html.h"
#include "engine/export/scene_text.h"
#include "engine/export/text_util.h"
#include "engine/project/json_read.h"
#include "engine/project/words.h"
#include "engine/project/project_file.h"

namespace vorlith::engine::exporting {

// Built in bible_records.cpp.
void add_project_records(Bible& bible, const Json& project, const Json& board, const BoardRows& rows,
                         const BibleOptions& options);

namespace {

using namespace project::json_read;

// Card id marking a chapter header row. is_scene excludes such rows from the scene outline.
constexpr long kChapterHeader = -2;

// Returns true when any name appears in filter. An empty names list gives false.
bool picked(const std::vector<std::string>& filter, const std::vector<std::string>& names) {
  for (const auto& name : names) {
    if (std::find(filter.begin(), filter.end(), name) != filter.end()) return true;
  }
  return false;
}

// The POV is added to the list, so a filter on the POV character also matches the scene.
std::vector<std::string> with_pov(std::vector<std::string> names, const std::string& pov) {
  if (!pov.empty()) names.push_back(pov);
  return names;
}

std::size_t text_words(const std::string& text) { return project::count_words(text); }

// Total words of the board: research scenes (with their stacks) and research
// stack entries do not count.
std::size_t board_words(const BoardRows& rows) {
  std::size_t words = 0;
  for (const auto& row : rows.rows) {
    if (row.research) continue;
    if (!is_note_list(row.card) && !is_time_craft(row.card)) words += text_words(row.text);
    for (const auto& entry : row.stack) {
      if (!entry.research && !is_note_list(entry.card) && !is_time_craft(entry.card)) words += text_words(entry.text);
    }
  }
  return words;
}

// The act each slot is in: the number of act markers at or before it.
std::vector<std::size_t> act_of_slots(const BoardRows& rows) {
  // Works on a sorted copy, so the markers can arrive in any order. upper_bound counts the markers
  // at or below the row index. For example, markers {5, 2} sorted to {2, 5} put index 1 in act 0,
  // index 2 in act 1 and index 7 in act 2. There is one result per row, in rows.rows order.
  std::vector<std::size_t> markers = rows.act_markers;
  std::sort(markers.begin(), markers.end());
  std::vector<std::size_t> acts;
  for (const auto& row : rows.rows) {
    acts.push_back(
        static_cast<std::size_t>(std::upper_bound(markers.begin(), markers.end(), row.index) - markers.begin()));
  }
  return acts;
}

// For each possible act from 0 to the marker count, the span runs from the first to the last
// position holding that act, both 1-based. Acts with no rows are skipped. For example, acts
// {0,0,1,1,1} give 1–2 and 3–5. Here rend() minus the reverse find gives the 1-based position of
// the last match.
std::vector<ActSpan> act_spans(const BoardRows& rows) {
  const std::vector<std::size_t> acts = act_of_slots(rows);
  std::vector<ActSpan> spans;
  for (std::size_t act = 0; act < rows.act_markers.size() + 1; ++act) {
    const auto first = std::find(acts.begin(), acts.end(), act);
    if (first == acts.end()) continue;
    const auto last = std::find(acts.rbegin(), acts.rend(), act);
    spans.push_back({act_name(rows, act), static_cast<std::size_t>(first - acts.begin()) + 1,
                     static_cast<std::size_t>(acts.rend() - last)});
  }
  return spans;
}

bool is_scene(const SceneRow& row) { return !row.empty() && !(row.card && row.card->id == kChapterHeader); }

// The first pass collects the acts that hold scenes, so a single used act can be named plainly
// "Act". A stack entry with an empty title is always dropped. With a character filter, a row that
// matches keeps all its titled entries. A row that does not match keeps only the entries that
// match, and is dropped when none do.
std::vector<OutlineAct> scene_outline(const BoardRows& rows, const BibleOptions& options) {
  const std::vector<std::size_t> acts = act_of_slots(rows);
  std::set<std::size_t> used_acts;
  for (const auto& row : rows.rows) {
    if (is_scene(row)) used_acts.insert(acts[row.index]);
  }
  std::vector<OutlineAct> outline;
  std::optional<std::size_t> current;
  for (const auto& row : rows.rows) {
    if (!is_scene(row)) continue;
    const bool row_picked = options.characters.empty() || picked(options.characters, with_pov(row.characters, row.pov));
    OutlineScene scene;
    for (const auto& entry : row.stack) {
      if (entry.title.empty()) continue;
      if (!row_picked && !picked(options.characters, with_pov(entry.characters, entry.pov))) continue;
      scene.stack.push_back({entry.title, entry.pov, entry.card, entry.text});
    }
    if (!row_picked && scene.stack.empty()) continue;
    const std::size_t act = acts[row.index];
    // A new act group opens whenever a kept scene's act differs from the previous one's. Labelled
    // names are used when present; otherwise "Act" for a single used act, or "Part N" counted from
    // 1.
    if (!current || *current != act) {
      std::string name = rows.labelled_acts && act < rows.act_names.size() ? rows.act_names[act]
                         : used_acts.size() == 1                           ? "Act"
                                                                           : "Part " + std::to_string(act + 1);
      outline.push_back({std::move(name), {}});
      current = act;
    }
    // Scene numbers restart at 1 within each act group. Filtered-out rows take no number.
    scene.number = outline.back().scenes.size() + 1;
    // An untitled row is named by its index counted from 1: index 4 gives "Scene 5".
    scene.title = row.title.empty() ? "Scene " + std::to_string(row.index + 1) : row.title;
    scene.status = row.status;
    scene.pov = row.pov;
    scene.location = row.location;
    scene.characters = row.characters;
    scene.synopsis = trim(row.synopsis);
    scene.card = row.card;
    scene.text = row.text;
    outline.back().scenes.push_back(std::move(scene));
  }
  return outline;
}

// The compile settings are forced to chapter structure, so chapters come out whatever the board's
// own setting is. Research beats add no words, though they are still listed.
std::vector<OutlineChapter> chapter_outline(const Json& board) {
  CompileSettings settings = compile_settings(board, Json::object());
  settings.structure = Structure::Chapters;
  const Json& statuses = member(board, "statuses");
  const Json& stack_statuses = member(board, "stackStatuses");
  std::vector<OutlineChapter> outline;
  for (const Chapter& chapter : collect_chapters(board, settings)) {
    OutlineChapter& entry = outline.emplace_back();
    entry.name = chapter.name;
    std::optional<long> last_slot;
    for (const Beat& beat : chapter.beats) {
      if (!beat.research) entry.words += beat.words;
      // A stack beat that follows its own slot's main beat is attached to that scene as a stacked
      // title and gets no entry of its own.
      if (beat.stack && last_slot == beat.slot) {
        entry.scenes.back().stack_titles.push_back(beat.title);
        continue;
      }
      const std::string status = beat.stack ? text(at(at(stack_statuses, beat.slot), *beat.stack))
                                            : text(at(statuses, static_cast<std::size_t>(beat.slot)));
      entry.scenes.push_back({beat.title, status, {}});
      // The slot is cleared after a stack beat that became its own entry. Only a main beat's slot
      // can take stacked titles.
      last_slot = beat.stack ? std::nullopt : std::optional<long>(beat.slot);
    }
  }
  return outline;
}

// A "num" list numbers its items from 1, "bullet" uses a bullet, "note" writes the text alone, and
// any other type shows ticked or unticked boxes. Blank items are skipped and use up no number:
// items "a", " ", "b" give "1. a" and "2. b".
void note_list_lines(const std::string& text, std::vector<std::string>& lines) {
  const NoteList list = parse_note_list(text);
  const bool ticks = list.type != "num" && list.type != "bullet" && list.type != "note";
  std::size_t number = 0;
  for (const auto& [item, ticked] : list.items) {
    if (trim(item).empty()) continue;
    if (list.type == "num")
      lines.push_back(std::to_string(++number) + ". " + item);
    else if (ticks)
      lines.push_back((ticked ? "☑ " : "☐ ") + item);
    else if (list.type == "bullet")
      lines.push_back("• " + item);
    else
      lines.push_back(item);
  }
}

}  // namespace

// The canonical order. bible_options sorts the chosen sections into it, and the Markdown file
// prefixes follow it. The keys are the strings the options accept.
const std::vector<BibleSectionInfo>& bible_sections() {
  static const std::vector<BibleSectionInfo> kSections = {
      {BibleSection::Overview, "overview", "Story Overview"},
      {BibleSection::Chapters, "chapters", "Chapter Outline"},
      {BibleSection::Scenes, "scenes", "Scene Outline"},
      {BibleSection::Characters, "characters", "Character Sheets"},
      {BibleSection::Locations, "locations", "Location Profiles"},
      {BibleSection::StoryQuestions, "story-questions", "Story Questions"},
      {BibleSection::PlantsPayoffs, "plants-payoffs", "Plants & Payoffs"},
      {BibleSection::Knowledge, "knowledge", "Knowledge Items"},
      {BibleSection::Relationships, "relationships", "Character Relationships"},
      {BibleSection::Notes, "notes", "Project Notes"}};
  return kSections;
}

const BibleSectionInfo& bible_section_info(BibleSection section) {
  for (const auto& info : bible_sections()) {
    if (info.section == section) return info;
  }
  // A section not in the list falls back to the first entry, Overview.
  return bible_sections().front();
}

bool Bible::has(BibleSection section) const {
  return std::find(sections.begin(), sections.end(), section) != sections.end();
}

// The options must be an object with a sections array. An unknown key throws, with a non-string
// key shown through dump(). A set merges duplicates, and the result follows the canonical order,
// not the request: ["notes","overview","notes"] gives Overview then Notes. The characters and
// locations lists are optional; a null value is skipped, and anything but an array of strings
// throws.
BibleOptions bible_options(const Json& options) {
  if (!options.is_object()) throw CompileError("The story bible options must be an object.", ErrorKind::InvalidRequest);
  const Json& keys = member(options, "sections");
  if (!keys.is_array()) throw CompileError("The story bible options need a list of sections.", ErrorKind::InvalidRequest);
  std::set<std::string> chosen;
  for (const auto& key : keys) {
    const std::string name = text(key);
    const auto& all = bible_sections();
    if (std::none_of(all.begin(), all.end(), [&](const auto& info) { return name == info.key; })) {
      throw CompileError("Unknown story bible section '" + (key.is_string() ? name : key.dump()) + "'.", ErrorKind::InvalidRequest);
    }
    chosen.insert(name);
  }
  BibleOptions result;
  for (const auto& info : bible_sections()) {
    if (chosen.count(info.key)) result.sections.push_back(info.section);
  }
  for (const auto& [key, list] : {std::pair{"characters", &result.characters}, {"locations", &result.locations}}) {
    const Json& value = member(options, key);
    if (value.is_null()) continue;
    if (!value.is_array() || std::any_of(value.begin(), value.end(), [](const Json& v) { return !v.is_string(); })) {
      throw CompileError(std::string("The story bible's ") + key + " must be a list of names.", ErrorKind::InvalidRequest);
    }
    *list = names(value);
  }
  return result;
}

// Gathers the scene and stack character lists of every planner plus extraChars. The set sorts the
// names and removes duplicates, so the returned count is of distinct names.
std::vector<std::string> project_characters(const Json& project) {
  std::set<std::string> names_found;
  for (const auto& board : items(member(project, "planners"))) {
    for (const auto& list : items(member(board, "sceneChars"))) {
      for (const auto& name : names(list)) names_found.insert(name);
    }
    for (const auto& stack : items(member(board, "stackChars"))) {
      for (const auto& list : items(stack)) {
        for (const auto& name : names(list)) names_found.insert(name);
      }
    }
  }
  for (const auto& name : names(member(project, "extraChars"))) names_found.insert(name);
  return {names_found.begin(), names_found.end()};
}

// Works as project_characters does, over slot and stack locations plus extraLocations.
std::vector<std::string> project_locations(const Json& project) {
  std::set<std::string> names_found;
  for (const auto& board : items(member(project, "planners"))) {
    for (const auto& name : names(member(board, "slotLocations"))) names_found.insert(name);
    for (const auto& stack : items(member(board, "stackLocations"))) {
      for (const auto& name : names(stack)) names_found.insert(name);
    }
  }
  for (const auto& name : names(member(project, "extraLocations"))) names_found.insert(name);
  return {names_found.begin(), names_found.end()};
}

std::string scene_plain_text(const std::optional<CardDescriptor>& card, const std::string& text) {
  // Text that is empty or only whitespace gives an empty string for every card type. Time-craft
  // and note-list cards have their own readers; any other card goes through plain_text.
  if (trim(text).empty()) return {};
  if (is_time_craft(card)) return time_craft_text(text);
  if (is_note_list(card)) {
    std::vector<std::string> lines;
    note_list_lines(text, lines);
    return join(lines, "\n");
  }
  return plain_text(text);
}

std::string scene_safe_html(const std::optional<CardDescriptor>& card, const std::string& text) {
  // Ordinary scene text goes to safe_scene_html. Time-craft and note-list cards are rebuilt from
  // their plain text, with each paragraph escaped into a p element.
  if (!is_time_craft(card) && !is_note_list(card)) return safe_scene_html(text);
  std::string html;
  for (const auto& paragraph : scene_paragraphs(scene_plain_text(card, text))) {
    html += "<p>" + xml_escape(paragraph_text(paragraph)) + "</p>";
  }
  return html;
}

// The name falls back to "Untitled". The date is stored in two forms, a British date for display
// and an ISO UTC time for front matter. The outlines are built only for sections that were asked
// for, and the remaining records are added last.
Bible build_bible(const Json& project, const BibleOptions& options, std::chrono::system_clock::time_point now) {
  const Json& board = select_board(project);
  const BoardRows rows = board_rows(board, Json::object());
  Bible bible;
  bible.name = rows.name.empty() ? "Untitled" : rows.name;
  bible.date = british_date(now);
  bible.generated = project::iso_utc(now);
  const bool has_chapters = board_has_chapters(board);
  for (BibleSection section : options.sections) {
    // Chapters is dropped when the board has no chapters, so neither output writes a chapter
    // section. The other requested sections keep their order.
    if (section != BibleSection::Chapters || has_chapters) bible.sections.push_back(section);
  }

  // titled_slots counts only rows with titles, while slot_count counts every row; the Markdown
  // overview shows both.
  for (const auto& row : rows.rows) bible.titled_slots += row.title.empty() ? 0 : 1;
  bible.slot_count = rows.rows.size();
  bible.act_spans = act_spans(rows);
  // A board with no act spans still reports 1 act.
  bible.acts = std::max<std::size_t>(1, bible.act_spans.size());
  bible.labelled_acts = rows.labelled_acts;
  bible.words = board_words(rows);
  bible.character_count = project_characters(project).size();
  bible.notes = trim(rows.notes);

  if (bible.has(BibleSection::Chapters)) bible.chapters = chapter_outline(board);
  if (bible.has(BibleSection::Scenes)) bible.scene_acts = scene_outline(rows, options);
  add_project_records(bible, project, board, rows, options);
  return bible;
}

}  // namespace vorlith::engine::exporting
