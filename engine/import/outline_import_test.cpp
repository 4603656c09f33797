/*
 * Exercises the outline import end to end: project name rules, the board built from a Markdown
 * outline, an OPML file read from test data, duplicate chapter names, refused inputs and a
 * non-UTF-8 file. Every import gets the fixed stamp kNow, so version timestamps compare exactly.
 */
#include "engine/import/outline_import.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "engine/import/import_error.h"

namespace vorlith::engine::import {
namespace {

constexpr std::int64_t kNow = 1700000000000;

TEST(OutlineImport, ProjectNameRules) {
  EXPECT_EQ(project_name_from_file("my_great_novel.md"), "my great novel");
  EXPECT_EQ(project_name_from_file("/tmp/x/ _draft_ .markdown"), "draft");
  // Three underscores become three spaces, which trim empties, so the fallback name is used.
  EXPECT_EQ(project_name_from_file("___.opml"), "Imported Story");
  EXPECT_EQ(project_name_from_file(".md"), "Imported Story");
  // The OPML head title wins over the file name.
  EXPECT_EQ(import_outline_text("file_name.opml",
                                "<opml><head><title>Head</title></head><body><outline text=\"a\"/></body></opml>", kNow)
                .project_name,
            "Head");
  // With no head title, an .xml file keeps the name from its file, with the underscore turned to a
  // space.
  EXPECT_EQ(import_outline_text("file_name.xml", "<opml><body><outline text=\"a\"/></body></opml>", kNow).project_name,
            "file name");
}

TEST(OutlineImport, MarkdownBuildsOneBoardWithStacksChaptersAndImportedVersions) {
  // Two chapters. One has beats a and b, Two has beat c. One's prose line becomes both its note
  // and its "x" version, a's three lines make two paragraphs, and b has no prose.
  const auto result = import_outline_text(
      "story.md", "# One\nChapter prose\n## a\nLine <b>1</b>\nline 2\n\nPara & 2\n## b\n# Two\n## c\nText\n", kNow);
  const Json& project = result.project;
  ASSERT_EQ(project["planners"].size(), 1u);
  const Json& board = project["planners"][0];
  EXPECT_EQ(board["name"], "story");
  EXPECT_EQ(project["activeId"], board["id"]);
  // Both slots hold kBlankCard.
  EXPECT_EQ(board["slotIds"], Json::parse("[-1, -1]"));
  EXPECT_EQ(board["titles"], Json::parse(R"(["One", "Two"])"));
  EXPECT_EQ(board["notes"][0], "Chapter prose");
  EXPECT_EQ(board["slotStacks"], Json::parse("[[-1, -1], [-1]]"));
  EXPECT_EQ(board["stackTitles"], Json::parse(R"([["a", "b"], ["c"]])"));
  EXPECT_EQ(board["stackNotes"][0][1], nullptr);
  EXPECT_EQ(board["slotChapterTags"], Json::parse(R"(["One", "Two"])"));
  EXPECT_EQ(board["chapterOrder"], Json::parse(R"(["One", "Two"])"));
  EXPECT_EQ(board["chapterTitles"], Json::parse("[null, null]"));
  // outline_project never writes actMarkers; its value comes from the board and normalisation
  // steps it calls.
  EXPECT_EQ(board["actMarkers"], Json::parse("[1, 1]"));

  const Json& versions = project["beatSnapshots"];
  EXPECT_EQ(versions.size(), 3u);  // "b" has no prose
  EXPECT_EQ(versions["vl:snap:0:x"][0]["html"], "<p>Chapter prose</p>");
  const Json& a = versions["vl:snap:0:0"];
  ASSERT_EQ(a.size(), 1u);
  // ts is exactly the now_ms passed in.
  EXPECT_EQ(a[0]["ts"], kNow);
  EXPECT_EQ(a[0]["label"], "Imported");
  // Escaped before wrapping: the prose's own markup stays text.
  EXPECT_EQ(a[0]["html"], "<p>Line &lt;b&gt;1&lt;/b&gt; line 2</p><p>Para &amp; 2</p>");
  EXPECT_TRUE(versions.contains("vl:snap:1:0"));
}

TEST(OutlineImport, OpmlRoundTripOfTheDocumentExport) {
  const auto result = import_outline_file(VORLITH_IMPORT_TESTDATA "/document-mode.opml", kNow);
  EXPECT_EQ(result.project_name, "The \"Long\" Night");
  const Json& board = result.project["planners"][0];
  EXPECT_EQ(board["titles"], Json::parse(R"(["Arrival", "Empty chapter", "Departure"])"));
  // The chapter with no beats has null stack titles, because outline_project skips every stack
  // field when beats is empty; at the next check it also has a null tag.
  EXPECT_EQ(board["stackTitles"], Json::parse(R"([["At the gate", "The keeper"], null, ["Dawn"]])"));
  EXPECT_EQ(board["stackNotes"][0], Json::parse(R"(["Rain.\nAda waits & watches.", "He lies."])"));
  EXPECT_EQ(board["slotChapterTags"], Json::parse(R"(["Arrival", null, "Departure"])"));
  // This file carries no prose, so no versions are made.
  EXPECT_TRUE(result.project["beatSnapshots"].empty());
}

TEST(OutlineImport, DuplicateChapterNamesAreListedOnce) {
  // Both chapters are titled "Same": each slot is tagged, but chapterOrder lists the name once.
  const auto result = import_outline_text("x.md", "# Same\n## a\nx\n# Same\n## b\ny\n", kNow);
  EXPECT_EQ(result.project["planners"][0]["chapterOrder"], Json::parse(R"(["Same"])"));
}

TEST(OutlineImport, EmptyOutlinesAndOtherFilesAreRefused) {
  try {
    // An OPML body with no outline elements gives no chapters, which outline_project refuses with
    // kNoContentMessage. ADD_FAILURE marks the case where nothing was thrown.
    import_outline_text("x.opml", "<opml><body></body></opml>", kNow);
    ADD_FAILURE();
  } catch (const ImportError& error) {
    EXPECT_STREQ(error.what(), kNoContentMessage);
  }
  // .txt matches no reader and is refused by import_outline_text; the missing file fails while
  // being read.
  EXPECT_THROW(import_outline_text("x.txt", "# a", kNow), EngineError);
  EXPECT_THROW(import_outline_file("/nonexistent/x.md", kNow), EngineError);
}

TEST(OutlineImport, AFileInAnotherEncodingSaysWhereAndWhichFile) {
  // Latin-1 used to be imported and then refused on save, as "a text is not valid
  // UTF-8", with neither the file nor the place.
  const auto path = std::filesystem::temp_directory_path() / "vorlith-latin1-chapitre.md";
  std::ofstream(path, std::ios::binary) << "# Chapitre\n\n## Sc\xE8ne\n";
  try {
    import_outline_file(path, kNow);
    ADD_FAILURE();
  } catch (const ImportError& error) {
    EXPECT_STREQ(error.what(), "The file is not UTF-8 text (line 3, column 6). Save it as UTF-8 and import it again.");
    // file() is filled in by import_outline_file's catch, so the error names the file.
    EXPECT_EQ(error.file(), path);
  }
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace vorlith::engine::import
