#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/export/scene_rows.h"

// What the story bible says, independent of its form (printable page or Markdown
// files): the active board's overview, outlines and the project's records, with
// the writer's choice of sections, characters and locations applied.
namespace vorlith::engine::exporting {

enum class BibleSection {
  Overview,
  Chapters,
  Scenes,
  Characters,
  Locations,
  StoryQuestions,
  PlantsPayoffs,
  Knowledge,
  Relationships,
  Notes
};

struct BibleSectionInfo {
  BibleSection section;
  const char* key;    // "overview", "chapters", ...
  const char* title;  // "Story Overview", ...
};

// Every section in the bible's order.
const std::vector<BibleSectionInfo>& bible_sections();
const BibleSectionInfo& bible_section_info(BibleSection section);

struct BibleOptions {
  std::vector<BibleSection> sections;   // in the bible's order, each once
  std::vector<std::string> characters;  // none picked: every character
  std::vector<std::string> locations;   // none picked: every location
};

// {sections: [keys], characters?: [names], locations?: [names]}. Throws
// CompileError (InvalidRequest) naming an unknown section or a mistyped member.
BibleOptions bible_options(const nlohmann::json& options);

// The characters and locations of the project, each list sorted and without repeats.
std::vector<std::string> project_characters(const nlohmann::json& project);
std::vector<std::string> project_locations(const nlohmann::json& project);

// A titled entry of a sheet: "Category: text (date)".
struct BibleEntry {
  std::string label;  // the category; empty where the group heading says it
  std::string text;
  std::string date;  // as it reads: "5 January 2020"
};

struct BibleGroup {
  std::string title;  // empty: the group without a heading
  std::vector<BibleEntry> entries;
};

struct CharacterSheet {
  std::string name;
  std::vector<std::pair<std::string, std::string>> bio;  // label, value
  std::string notes;
  std::vector<BibleGroup> motivations;
  std::vector<BibleEntry> facts;
  std::vector<BibleEntry> backstory;
  std::vector<std::pair<std::size_t, std::string>> appearances;  // scene number, title
};

struct LocationSheet {
  std::string name;
  std::string notes;
  std::vector<BibleGroup> groups;
  bool empty() const { return notes.empty() && groups.empty(); }
};

struct OutlineStackEntry {
  std::string title;
  std::string pov;
  std::optional<CardDescriptor> card;
  std::string text;
};

struct OutlineScene {
  std::size_t number = 0;  // within its act
  std::string title;
  std::string status;
  std::string pov;
  std::string location;
  std::vector<std::string> characters;
  std::string synopsis;
  std::optional<CardDescriptor> card;
  std::string text;  // as stored; the forms render it
  std::vector<OutlineStackEntry> stack;
};

struct OutlineAct {
  std::string name;
  std::vector<OutlineScene> scenes;
};

struct ChapterScene {
  std::string title;
  std::string status;
  std::vector<std::string> stack_titles;
};

struct OutlineChapter {
  std::string name;
  std::size_t words = 0;
  std::vector<ChapterScene> scenes;
};

struct ActSpan {
  std::string name;
  std::size_t first = 0;  // scene numbers, from 1
  std::size_t last = 0;
};

// A table of a records section: a group heading (empty for one table), rows of cells.
struct BibleTable {
  std::string heading;
  std::vector<std::vector<std::string>> rows;
};

struct Connection {
  std::string name;
  std::string type;  // "Clash", ...
  std::vector<std::string> ends;
  std::string notes;
};

struct Bible {
  std::string name;
  std::string date;       // "1 May 2024"
  std::string generated;  // ISO 8601
  std::vector<BibleSection> sections;

  std::size_t titled_slots = 0;
  std::size_t slot_count = 0;
  std::size_t acts = 0;
  std::size_t words = 0;
  std::size_t character_count = 0;
  bool labelled_acts = false;
  std::vector<ActSpan> act_spans;
  std::string notes;

  std::vector<OutlineChapter> chapters;
  std::vector<OutlineAct> scene_acts;
  std::vector<CharacterSheet> characters;
  std::vector<LocationSheet> locations;
  std::vector<BibleTable> questions;  // by type, only the types that have questions
  std::vector<BibleTable> plants;     // by status
  BibleTable knowledge;
  std::vector<std::pair<std::string, std::vector<std::string>>> groups;  // name, characters
  std::vector<Connection> connections;
  std::vector<BibleGroup> sticky_notes;  // the uncategorised first, without a heading

  bool has(BibleSection section) const;
};

// The bible of the active board. Sections the board cannot have (chapters on a
// board without any) are left out.
Bible build_bible(const nlohmann::json& project, const BibleOptions& options,
                  std::chrono::system_clock::time_point now);

// A scene text as plain lines, by its card's kind: a list's items, a Time Craft
// record's fields, or the prose.
std::string scene_plain_text(const std::optional<CardDescriptor>& card, const std::string& text);
// The same as safe HTML for the printable page.
std::string scene_safe_html(const std::optional<CardDescriptor>& card, const std::string& text);

}  // namespace vorlith::engine::exporting
