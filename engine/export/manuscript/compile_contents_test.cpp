/*
 * Tests compile_contents against the harbour test project and against a generated board. They
 * check the listed flags, headings and beat fields, and that the totals equal what
 * build_manuscript produces for the same options. They also cover the board-order and no-chapter
 * fallbacks, and a board where nothing compiles.
 */
#include "engine/export/manuscript/compile_contents.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/export/manuscript/compile.h"
#include "engine/project/board.h"
#include "engine/project/project_file.h"

namespace vorlith::engine::exporting {
namespace {

Json harbour_board() {
  // The project is parsed once and cached; each call returns a copy of its first board, so a test
  // may edit what it gets.
  static const Json project = project::read_project_file(std::string(VORLITH_EXPORT_TESTDATA) + "/harbour.vlpf");
  return project["planners"][0];
}

TEST(CompileContents, ListsWhatTheCompilerCollectsAndMarksWhatItLeavesOut) {
  const Json board = harbour_board();
  // Unticks the beat in slot 5 that has no stack index.
  const Json options = Json::parse(R"({"unticked": [{"slotIdx": 5, "stackIdx": null}]})");
  const Json contents = compile_contents(board, options);
  EXPECT_EQ(contents["hasChapters"], true);
  EXPECT_EQ(contents["structure"], "chapters");
  ASSERT_EQ(contents["chapters"].size(), 4u);
  // Every chapter, also those that compile nothing, in manuscript order; the
  // numbers close up as the compile's do.
  const Json& storm = contents["chapters"][1];
  EXPECT_EQ(storm["name"], "Storm");
  // Storm compiles nothing, so its word count is zero even though its first beat, a research beat,
  // lists five words.
  EXPECT_EQ(storm["words"], 0);
  EXPECT_EQ(storm["beats"][0]["research"], true);
  EXPECT_EQ(storm["beats"][0]["words"], 5);
  const Json& ghost = contents["chapters"][2];
  EXPECT_EQ(ghost["beats"][0]["empty"], true);
  EXPECT_EQ(ghost["beats"][1]["unticked"], true);
  EXPECT_EQ(ghost["beats"][1]["title"], "Cut");
  EXPECT_TRUE(storm["heading"].empty());
  EXPECT_TRUE(ghost["heading"].empty());
  // With Storm and Ghost unnumbered, the fourth chapter in the list is headed as chapter two.
  EXPECT_EQ(contents["chapters"][3]["heading"], Json::parse(R"(["Chapter Two", "Return"])"));
  EXPECT_EQ(contents["chapters"][3]["beats"][1],
            Json::parse(R"({"slotIdx": 6, "stackIdx": 0, "title": "Gulls", "words": 5, "research": false,
                            "empty": false, "unticked": false})"));

  // The totals are exactly what a compile of the same choices produces.
  const Manuscript m = build_manuscript(board, compile_settings(board, options));
  std::size_t beats = 0;
  for (const auto& chapter : m.chapters) beats += chapter.beats.size();
  EXPECT_EQ(contents["totals"], (Json{{"chapters", m.chapters.size()}, {"beats", beats}, {"words", m.words}}));
}

// The compile counts by the one word rule: every case of the shared table, one
// scene each, has the table's words in the listing and in the manuscript.
TEST(CompileContents, BeatWordsFollowTheSharedWordTable) {
  std::ifstream file(VORLITH_EXPORT_TESTDATA "/../../project/testdata/word_counts.json");
  ASSERT_TRUE(file);
  const Json cases = Json::parse(file)["cases"];
  // Each slot gets one case's text as its note, and total sums the expected counts for the
  // manuscript check at the end.
  Json board = project::new_board("Words", cases.size());
  std::size_t total = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    board["slotIds"][i] = -1;
    board["notes"][i] = cases[i]["text"];
    total += cases[i]["words"].get<std::size_t>();
  }
  const Json contents = compile_contents(board, Json{{"structure", "board"}});
  const Json& beats = contents["chapters"][0]["beats"];
  ASSERT_EQ(beats.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(beats[i]["words"], cases[i]["words"]) << cases[i]["why"] << ": " << cases[i]["text"].get<std::string>();
  }
  // The manuscript's word total must equal the table's sum, so the listing and the compile count
  // words the same way.
  EXPECT_EQ(build_manuscript(board, compile_settings(board, Json{{"structure", "board"}})).words, total);
}

TEST(CompileContents, BoardOrderAndBoardsWithoutChapters) {
  Json board = harbour_board();
  const Json ordered = compile_contents(board, Json{{"structure", "board"}});
  EXPECT_EQ(ordered["structure"], "board");
  ASSERT_EQ(ordered["chapters"].size(), 1u);
  // Board structure puts every beat into one unnamed chapter with no heading.
  EXPECT_EQ(ordered["chapters"][0]["name"], "");
  EXPECT_TRUE(ordered["chapters"][0]["heading"].empty());

  // Clearing every chapter tag and the chapter order leaves no chapters, so the default structure
  // falls back to board.
  board["slotChapterTags"] = Json::array();
  board["stackChapterTags"] = Json::array();
  board["chapterOrder"] = Json::array();
  const Json untagged = compile_contents(board, Json::object());
  EXPECT_EQ(untagged["hasChapters"], false);
  EXPECT_EQ(untagged["structure"], "board");

  // Nothing compiles: the listing still shows the beats, with zero totals.
  for (auto& mode : board["slotModes"]) mode = "research";
  // Slot 6's stack modes are set to research as well, so no slot or stack beat is left to compile.
  board["stackModes"][6] = Json::parse(R"(["research", "research", "research", "research"])");
  const Json research = compile_contents(board, Json::object());
  EXPECT_EQ(research["totals"]["beats"], 0);
  EXPECT_FALSE(research["chapters"][0]["beats"].empty());
}

}  // namespace
}  // namespace vorlith::engine::exporting
