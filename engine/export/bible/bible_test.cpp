/*
 * Tests of the story bible export. Each test builds the bible from a shared test project, often
 * after editing a copy and passing it through normalise_project. run_of wraps the format and
 * options with a fixed clock. bible_bytes returns the HTML page or a zip of Markdown files, which
 * markdown_files unpacks into a name-to-content map. The tests check the output against golden
 * files, text fragments and an HTML audit. They also cover character and location filters, boards
 * without chapters or act labels, empty records, escaping of hostile text, file-name slugs, and
 * failed runs that must leave an existing output file unchanged.
 */
#include "engine/export/bible/bible.h"

#include <gtest/gtest.h>

#include "engine/common/atomic_file.h"
#include "engine/export/manuscript/manuscript.h"
#include "engine/export/testing/html_audit.h"
#include "engine/export/testing/package_reader.h"
#include "engine/project/project_file.h"

namespace vorlith::engine::exporting {
namespace {

// Loaded once per process into a static and returned by value, so each test edits its own copy.
Json bible_project() {
  static const Json project = project::read_project_file(std::string(VORLITH_EXPORT_TESTDATA) + "/bible.vlpf");
  return project;
}

// Every section key in the bible's order. There are ten keys, matching the section count the
// summary reports.
const Json kAllSections = Json::array({"overview", "chapters", "scenes", "characters", "locations", "story-questions",
                                       "plants-payoffs", "knowledge", "relationships", "notes"});

// A fixed clock keeps the dates and generated time the same on every run, as the golden files
// require.
BibleRun run_of(BibleFormat format, Json options = Json{{"sections", kAllSections}}) {
  BibleRun run;
  run.format = format;
  run.options = std::move(options);
  run.now = std::chrono::system_clock::from_time_t(1714555800);
  return run;
}

// std::map orders the files by name, so names_of lists them sorted rather than in archive order.
std::map<std::string, std::string> markdown_files(const Json& project, const Json& options) {
  std::map<std::string, std::string> files;
  for (const auto& entry : testing::read_zip(bible_bytes(project, run_of(BibleFormat::Markdown, options)))) {
    files[entry.name] = entry.content;
  }
  return files;
}

std::vector<std::string> names_of(const std::map<std::string, std::string>& files) {
  std::vector<std::string> names;
  for (const auto& [name, content] : files) names.push_back(name);
  return names;
}

// The project as the engine reads it after an edit in the test.
Json normalised(Json project) {
  project["version"] = 1;
  project::normalise_project(project);
  return project;
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(StoryBible, OutputsMatchTheGoldenFiles) {
  // The page must match its golden file and also pass the HTML audit.
  const std::string html = bible_bytes(bible_project(), run_of(BibleFormat::Html));
  EXPECT_EQ(testing::golden_difference("bible/bible.html", html), "");
  EXPECT_TRUE(testing::html_audit(html).empty()) << ::testing::PrintToString(testing::html_audit(html));

  const auto entries = testing::read_zip(bible_bytes(bible_project(), run_of(BibleFormat::Markdown)));
  std::vector<std::string> names;
  for (const auto& entry : entries) {
    names.push_back(entry.name);
    std::string golden = entry.name;
    // Golden files sit in one flat folder, so 03-characters/ann.md is compared with
    // 03-characters_ann.md.
    std::replace(golden.begin(), golden.end(), '/', '_');
    EXPECT_EQ(testing::golden_difference("bible/md/" + golden, entry.content), "");
  }
  // Two characters (Ann, ann) and two locations (Quay, Quay!) share a slug: both keep a sheet.
  EXPECT_EQ(names, (std::vector<std::string>{
                       "00-overview.md", "01-chapters.md", "02-scenes.md", "03-characters/ann.md",
                       "03-characters/bo.md", "03-characters/cy.md", "03-characters/zed.md", "03-characters/ann-2.md",
                       "04-locations/cellar.md", "04-locations/chapel.md", "04-locations/lighthouse.md",
                       "04-locations/quay.md", "04-locations/quay-2.md", "05-story-questions.md",
                       "06-plants-payoffs.md", "07-knowledge.md", "08-relationships.md", "09-notes.md"}));
}

TEST(StoryBible, SectionContent) {
  const auto files = markdown_files(bible_project(), Json{{"sections", kAllSections}});
  const std::string& overview = files.at("00-overview.md");
  // The overview must be a single block with no blank lines.
  EXPECT_EQ(overview.find("\n\n"), std::string::npos) << overview;
  for (const char* part : {"title: \"The Lantern Coast\"", "**Scenes:** 5 of 7", "**Structure:** 3 acts",
                           "**Words written:** 28", "- **Setup** — scenes 1–2", "## Notes\nA smuggling story."}) {
    EXPECT_TRUE(has(overview, part)) << part << "\n" << overview;
  }
  EXPECT_TRUE(
      has(files.at("01-chapters.md"), "## 1. Arrival\n\n*13 words*\n\n- **Arrival** ✓\n  - Gulls\n- **The Cellar** …"))
      << files.at("01-chapters.md");
  const std::string& scenes = files.at("02-scenes.md");
  // Checks the act heading, then the numbered scene with its status, the POV, location and
  // characters line, and the scene's text as a quoted block.
  EXPECT_TRUE(has(scenes,
                  "## Setup\n\n### 1. Arrival `done`\n\n**POV:** Ann  |  **Location:** Quay  |  "
                  "**Characters:** Ann\n\nAnn arrives with a lantern.\n\n> Ann steps onto the quay.\n> Rain."))
      << scenes;
  EXPECT_TRUE(has(scenes, "- **Lightning** (POV: Zed)\n\n  > A flash over the bay.")) << scenes;
  const std::string& ann = files.at("03-characters/ann.md");
  // Ann's sheet must show her bio, a motivation group with a dated and an undated entry, a fact
  // and a backstory item labelled by category, and her appearances numbered across the board.
  for (const char* part :
       {"character: \"Ann\"", "- **Age:** 34", "### What They Want\n\n- To leave the coast (5 January 2020)\n- Unknown",
        "### Fear", "- **Skills:** Reads the weather (31 December 2019)", "- **Childhood/Upbringing:** Grew up",
        "## Scene Appearances\n\n- Scene 1: Arrival\n- Scene 5: Storm Night"}) {
    EXPECT_TRUE(has(ann, part)) << part << "\n" << ann;
  }
  EXPECT_TRUE(has(files.at("04-locations/quay.md"), "## Purpose\n\n- Unknown field reads as purpose"));
  EXPECT_TRUE(has(files.at("04-locations/chapel.md"), "No profile data."));
  EXPECT_TRUE(has(files.at("05-story-questions.md"),
                  "## Central\n\n| Question | Status | Raised | Answered |\n| --- | --- | --- | --- |\n"
                  "| Will Ann leave? | Open | Arrival | Homecoming |"));
  // An untitled raised slot prints as its scene number and an unset answer as an em dash, as
  // SlotNames does.
  EXPECT_TRUE(has(files.at("05-story-questions.md"), "| Who is Zed? | Answered | Scene 3 | — |"));
  EXPECT_TRUE(has(files.at("06-plants-payoffs.md"), "## Open\n\n| Name | Type | Planted | Paid Off |"));
  EXPECT_TRUE(has(files.at("08-relationships.md"), "Ann — What They Want: To leave the coast"));
  // Open notes only; the uncategorised first, without a heading.
  EXPECT_TRUE(has(files.at("09-notes.md"), "# Project Notes\n\n- Check the tide dates\n\n## Central"));
  // Notes marked done must not appear.
  EXPECT_FALSE(has(files.at("09-notes.md"), "Finished note"));
}

TEST(StoryBible, CharacterFilter) {
  // No character picked: every character of every board and the extra ones.
  const auto all = markdown_files(bible_project(), Json{{"sections", {"characters"}}, {"characters", Json::array()}});
  // An empty characters list means no filter: all five sheets, ann included.
  EXPECT_EQ(all.size(), 5u);

  const auto files = markdown_files(
      bible_project(), Json{{"sections", {"characters", "scenes", "story-questions", "plants-payoffs", "knowledge"}},
                            {"characters", {"Zed"}}});
  // Only the requested sections get files, and the sheet list holds Zed alone.
  EXPECT_EQ(names_of(files), (std::vector<std::string>{"02-scenes.md", "03-characters/zed.md", "05-story-questions.md",
                                                       "06-plants-payoffs.md", "07-knowledge.md"}));
  // Scenes with Zed: Homecoming, and Storm Night only through its Lightning stack entry.
  const std::string& scenes = files.at("02-scenes.md");
  EXPECT_TRUE(has(scenes, "Storm Night") && has(scenes, "Lightning") && has(scenes, "Homecoming")) << scenes;
  EXPECT_FALSE(has(scenes, "Arrival"));
  EXPECT_FALSE(has(scenes, "Untitled beat"));
  // Records without characters are left out under a filter.
  EXPECT_TRUE(has(files.at("05-story-questions.md"), "Who is Zed?"));
  EXPECT_FALSE(has(files.at("05-story-questions.md"), "What does the sea want?"));
  // Sections with no record naming Zed still get a file, showing their empty message.
  EXPECT_TRUE(has(files.at("06-plants-payoffs.md"), "No plants or payoffs."));
  EXPECT_TRUE(has(files.at("07-knowledge.md"), "No knowledge items."));

  // Location filters match exactly. Only Quay! is picked, and on its own it takes the plain quay
  // slug with no -2.
  const auto places = markdown_files(bible_project(), Json{{"sections", {"locations"}}, {"locations", {"Quay!"}}});
  EXPECT_EQ(names_of(places), (std::vector<std::string>{"04-locations/quay.md"}));
}

TEST(StoryBible, EverySectionAskedForIsAFileEvenWhenEmpty) {
  // A project with one empty board; each requested section must still produce a file.
  const Json empty = project::read_project(R"({"version": 1, "planners": [{"id": "a", "name": "Empty"}]})");
  const auto files = markdown_files(
      empty, Json{{"sections", {"overview", "scenes", "characters", "locations", "story-questions", "notes"}}});
  EXPECT_EQ(names_of(files), (std::vector<std::string>{"00-overview.md", "02-scenes.md", "03-characters.md",
                                                       "04-locations.md", "05-story-questions.md", "09-notes.md"}));
  // With nothing to list, characters and locations are single files rather than folders of sheets.
  EXPECT_EQ(files.at("03-characters.md"), "# Characters\n\nNo characters.\n");
  EXPECT_EQ(files.at("04-locations.md"), "# Locations\n\nNo locations.\n");
  // A character filter that matches nobody leaves the section empty as well.
  const auto nobody = markdown_files(bible_project(), Json{{"sections", {"characters"}}, {"characters", {"Nobody"}}});
  EXPECT_EQ(names_of(nobody), (std::vector<std::string>{"03-characters.md"}));
}

TEST(StoryBible, BoardShapes) {
  // Without chapters the chapter outline is not offered: nine sections.
  Json project = bible_project();
  // Clearing the chapter tags and order leaves a board without chapters.
  project["planners"][0]["slotChapterTags"] = Json::array();
  project["planners"][0]["chapterOrder"] = Json::array();
  project = normalised(project);
  const auto files = markdown_files(project, Json{{"sections", kAllSections}});
  EXPECT_FALSE(files.count("01-chapters.md"));
  // The summary counts the sections actually built: nine of the ten requested.
  EXPECT_EQ(bible_to_file(project, run_of(BibleFormat::Html), testing::temp_dir("bible") / "b.html")["sections"], 9);

  // One act and no labels: the scenes are grouped under "Act".
  for (const Json& markers : {Json::array(), Json::array({0, 0})}) {
    Json one_act = bible_project();
    one_act["planners"][0]["actMarkers"] = markers;
    one_act["planners"][0].erase("actLabels");
    const auto scenes = markdown_files(normalised(one_act), Json{{"sections", {"scenes"}}});
    EXPECT_TRUE(has(scenes.at("02-scenes.md"), "# Scene Outline\n\n## Act\n\n### 1. Arrival")) << markers;
    EXPECT_FALSE(has(scenes.at("02-scenes.md"), "## Part"));
  }
  // Several acts without labels: "Part " + number.
  Json unlabelled = bible_project();
  unlabelled["planners"][0].erase("actLabels");
  const auto parts = markdown_files(normalised(unlabelled), Json{{"sections", {"scenes"}}});
  // Unlabelled acts are numbered from 1, and this project has three.
  EXPECT_TRUE(has(parts.at("02-scenes.md"), "## Part 1") && has(parts.at("02-scenes.md"), "## Part 3"));

  // Empty records: each section says so.
  Json empty = bible_project();
  // Every records list is emptied and the sticky notes set to null, so each section must print its
  // empty message.
  for (const char* key : {"storyQuestions", "plantPayoffs", "knowledgeItems"}) empty[key] = Json::array();
  empty["cmmState"] = Json{{"groups", Json::array()}, {"links", Json::array()}};
  empty["planners"][0]["stickyNotes"] = nullptr;
  const std::string html = bible_bytes(normalised(empty), run_of(BibleFormat::Html));
  for (const char* text : {"No story questions.", "No plants or payoffs.", "No knowledge items.",
                           "No relationships defined.", "No notes."}) {
    EXPECT_TRUE(has(html, text)) << text;
  }
}

TEST(StoryBible, PrintedBibleIsSafeWithHostileInput) {
  Json project = bible_project();
  Json& board = project["planners"][0];
  // Hostile text goes into the board name, a character name, scene prose, a sticky note and
  // character notes.
  board["name"] = "<script>alert(1)</script>";
  board["sceneChars"][0] = Json::array({"\" onload=\"alert(2)"});
  board["notes"][0] = "<p onclick=\"alert(3)\">Hi</p><script>alert(4)</script><img src=x onerror=alert(5)>";
  board["stickyNotes"][0]["text"] = "<iframe src=\"https://evil.example\"></iframe>\x01";
  project["charNotes"]["Ann"] = "<style>body{background:url(https://evil.example/)}</style>";
  const std::string html = bible_bytes(normalised(project), run_of(BibleFormat::Html));
  EXPECT_TRUE(testing::html_audit(html).empty()) << ::testing::PrintToString(testing::html_audit(html));
  // Names must come out escaped as text. The prose keeps its paragraph but loses the handler,
  // script and image. The control character and the style block must not survive.
  EXPECT_TRUE(has(html, "<title>&lt;script&gt;alert(1)&lt;/script&gt; — Story Bible</title>"));
  EXPECT_TRUE(has(html, "<h3>&quot; onload=&quot;alert(2)</h3>"));
  EXPECT_TRUE(has(html, "<div class=\"text\"><p>Hi</p></div>"));
  EXPECT_FALSE(has(html, "\x01"));
  EXPECT_FALSE(has(html, "evil.example/)}</style>"));
}

TEST(StoryBible, MarkdownBibleCarriesHostileTextAsText) {
  Json project = bible_project();
  Json& board = project["planners"][0];
  board["name"] = "<script>alert(1)</script>";
  board["titles"][0] = "<img src=x onerror=alert(2)> *loud* [go](javascript:alert(3))";
  board["sceneChars"][0] = Json::array({"<b>Ann</b>|pipe"});
  board["notes"][0] = "<p>Prose with *stars* and &lt;tag&gt;</p>";
  board["slotSynopses"][0] = "<i>syn</i> *x*";
  project["charNotes"]["Ann"] = "<style>x</style> _notes_";
  const auto files = markdown_files(normalised(project), Json{{"sections", kAllSections}});
  for (const auto& [name, content] : files) {
    // Every angle bracket reaches a Markdown viewer escaped, so no field can open
    // a tag (they used to be copied verbatim).
    for (std::size_t i = 0; i < content.size(); ++i) {
      // Looks back from i to the start of its line. A '>' with only spaces before it is a
      // blockquote marker and needs no backslash; every other angle bracket must follow one.
      const std::size_t line_start = content.rfind('\n', i == 0 ? 0 : i - 1);
      const std::string before = content.substr(line_start == std::string::npos ? 0 : line_start + 1,
                                                i - (line_start == std::string::npos ? 0 : line_start + 1));
      const bool quote_marker = content[i] == '>' && before.find_first_not_of(' ') == std::string::npos;
      if ((content[i] == '<' || content[i] == '>') && !quote_marker) {
        EXPECT_TRUE(i > 0 && content[i - 1] == '\\') << name << ": " << content.substr(i > 20 ? i - 20 : 0, 60);
      }
    }
  }
  EXPECT_TRUE(has(files.at("00-overview.md"), "# \\<script\\>alert(1)\\</script\\>"));
  EXPECT_TRUE(has(files.at("00-overview.md"), "title: \"\\u003Cscript\\u003Ealert(1)\\u003C/script\\u003E\""));
  EXPECT_TRUE(has(files.at("02-scenes.md"), "\\<img src=x onerror=alert(2)\\> \\*loud\\* \\[go\\](javascript:alert(3))"));
  EXPECT_TRUE(has(files.at("02-scenes.md"), "\\<i\\>syn\\</i\\> \\*x\\*"));
  // The writer's prose keeps its own characters, only HTML is defused.
  EXPECT_TRUE(has(files.at("02-scenes.md"), "> Prose with *stars* and \\<tag\\>"));
}

TEST(StoryBible, OptionsFileNamesAndFailures) {
  EXPECT_EQ(bible_file_name(bible_project(), BibleFormat::Markdown), "the-lantern-coast-bible.zip");
  // Slugs lowercase the name and turn runs of spaces and punctuation into one dash, with none at
  // either end. Underscores and dashes are kept, a name with no letters or digits becomes
  // untitled, and a long name is cut short.
  const std::pair<std::string, std::string> slugs[] = {
      {"The Lantern Coast", "the-lantern-coast"},
      {"  Hello \t  World!! ", "hello-world"},
      {"snake_case-and-dash", "snake_case-and-dash"},
      {"!!!", "untitled"},
      {"", "untitled"},
      {std::string(70, 'a'), "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"}};
  for (const auto& [name, slug] : slugs) EXPECT_EQ(bible_slug(name), slug) << name;

  const auto dir = testing::temp_dir("bible-fail");
  const auto path = dir / "bible.zip";
  // A file already at the path must survive every failed export.
  files::write_file_atomically(path, "earlier");
  // The failures: an unknown section, an empty section list, characters given as a string, and
  // options that are not an object.
  const Json bad[] = {Json{{"sections", {"overview", "appendix"}}}, Json{{"sections", Json::array()}},
                      Json{{"sections", {"chapters"}}, {"characters", "Ann"}}, Json::array()};
  for (const Json& options : bad) {
    EXPECT_THROW(bible_to_file(bible_project(), run_of(BibleFormat::Markdown, options), path), CompileError)
        << options;
  }
  // Every failure threw before the earlier file was replaced.
  EXPECT_EQ(files::read_file(path), "earlier");
  EXPECT_THROW(bible_format("pdf"), CompileError);

  // A successful run replaces the file: ten sections and eighteen archive entries, the same count
  // as the golden list.
  const Json summary = bible_to_file(bible_project(), run_of(BibleFormat::Markdown), path);
  EXPECT_EQ(summary["fileName"], "the-lantern-coast-bible.zip");
  EXPECT_EQ(summary["sections"], 10);
  EXPECT_EQ(testing::read_zip(files::read_file(path)).size(), 18u);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vorlith::engine::exporting
