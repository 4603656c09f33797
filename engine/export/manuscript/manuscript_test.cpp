/*
 * Checks beat collection against a test board read from a project file, then the small text rules
 * value by value. harbour_board parses the file once into a static and returns the first planner
 * by value, so a test that edits its board leaves the others untouched. beat_keys writes each beat
 * as "slot" or "slot.stack", so an expected order reads as one list.
 */
#include "engine/export/manuscript/manuscript.h"

#include <gtest/gtest.h>

#include "engine/export/manuscript/compile.h"
#include "engine/project/project_file.h"

namespace vorlith::engine::exporting {
namespace {

Json harbour_board() {
  // The data directory comes from the VORLITH_EXPORT_TESTDATA macro, and the static parses the
  // file only on first use.
  static const Json project = project::read_project_file(std::string(VORLITH_EXPORT_TESTDATA) + "/harbour.vlpf");
  return project["planners"][0];
}

std::vector<std::string> beat_keys(const Chapter& chapter) {
  std::vector<std::string> keys;
  for (const auto& beat : chapter.beats) {
    keys.push_back(std::to_string(beat.slot) + (beat.stack ? "." + std::to_string(*beat.stack) : ""));
  }
  return keys;
}

TEST(CollectBeats, ChaptersFollowTheRulesAndCloseUpTheNumbers) {
  const Json board = harbour_board();
  // A null stackIdx unticks slot 5 itself rather than an entry of its stack.
  const Json options = Json::parse(R"({"unticked": [{"slotIdx": 5, "stackIdx": null}]})");
  const Manuscript m = build_manuscript(board, compile_settings(board, options));
  // Storm holds only research, Ghost only an empty and an unticked beat: both go.
  ASSERT_EQ(m.chapters.size(), 2u);
  EXPECT_EQ(m.chapters[0].name, "Arrival");
  // chapterSlotOrder lists slot 2 first; the Time Craft card (slot 1) is not prose;
  // the stack entry tagged "Arrival" under a slot of another chapter lands here.
  EXPECT_EQ(beat_keys(m.chapters[0]), (std::vector<std::string>{"2", "0", "6.3"}));
  // The heading holds the number line first, then the chapter name.
  EXPECT_EQ(m.chapters[0].heading, (std::vector<std::string>{"Chapter One", "Arrival"}));
  // The Note/List entry (6.1) is data, the excluded entry (6.2) stays out.
  EXPECT_EQ(beat_keys(m.chapters[1]), (std::vector<std::string>{"6", "6.0"}));
  EXPECT_EQ(m.chapters[1].heading, (std::vector<std::string>{"Chapter Two", "Return"}));
  EXPECT_EQ(m.chapters[1].beats[1].title, "Gulls");
  EXPECT_EQ(m.author, "Ada Quill");
  EXPECT_EQ(m.title, "The Harbour");
}

TEST(CollectBeats, BoardOrderHasOneUnheadedChapterOfCardsOnly) {
  const Json board = harbour_board();
  // A heading style is given, yet board order still produces no heading at all.
  const Json options = Json::parse(R"({"structure": "board", "headingStyle": "name"})");
  const Manuscript m = build_manuscript(board, compile_settings(board, options));
  ASSERT_EQ(m.chapters.size(), 1u);
  EXPECT_TRUE(m.chapters[0].heading.empty());
  // Slot 8 has no card and slot 7 holds a Chapter Header: neither is a beat here;
  // the excluded stack entry belongs to no chapter in board order.
  EXPECT_EQ(beat_keys(m.chapters[0]), (std::vector<std::string>{"0", "2", "5", "6", "6.0", "6.2", "6.3"}));
  const std::string text = manuscript_text(m);
  // The plain-text output has neither a chapter word nor a chapter name.
  EXPECT_EQ(text.find("Chapter"), std::string::npos);
  EXPECT_EQ(text.find("Arrival"), std::string::npos);
}

TEST(CollectBeats, NothingToCompileIsAnError) {
  Json board = harbour_board();
  // Making every slot and all four entries of slot 6 research leaves no beat that compiles.
  for (auto& mode : board["slotModes"]) mode = "research";
  board["stackModes"][6] = Json::parse(R"(["research", "research", "research", "research"])");
  EXPECT_THROW(build_manuscript(board, compile_settings(board, Json::object())), CompileError);
}

TEST(CollectBeats, HeadingStyles) {
  const Json board = harbour_board();
  const auto heading = [&](const char* style) {
    // Only the first chapter's heading is compared for each style.
    return build_manuscript(board, compile_settings(board, Json{{"headingStyle", style}})).chapters[0].heading;
  };
  EXPECT_EQ(heading("number"), (std::vector<std::string>{"Chapter One"}));
  EXPECT_EQ(heading("name"), (std::vector<std::string>{"Arrival"}));
}

TEST(ManuscriptRules, NumbersInWords) {
  const std::pair<long, const char*> cases[] = {{1, "One"},    {13, "Thirteen"},    {20, "Twenty"}, {21, "Twenty-One"},
                                                {40, "Forty"}, {99, "Ninety-Nine"}, {100, "100"},   {105, "105"}};
  // Streaming n names the failing input; 100 and 105 show the switch back to digits.
  for (const auto& [n, words] : cases) EXPECT_EQ(number_in_words(n), words) << n;
}

TEST(ManuscriptRules, TitlePageWordLine) {
  // 1499 + 500 = 1999, which gives 1, while 1500 reaches 2. 1234499 + 500 = 1234999, which gives
  // 1234.
  const std::pair<std::size_t, const char*> cases[] = {{1, "about 1,000 words"},
                                                       {1499, "about 1,000 words"},
                                                       {1500, "about 2,000 words"},
                                                       {84520, "about 85,000 words"},
                                                       {1234499, "about 1,234,000 words"}};
  for (const auto& [words, line] : cases) EXPECT_EQ(approximate_words(words), line) << words;
}

TEST(ManuscriptRules, FileNames) {
  // ": " collapses into one hyphen, and the hyphen left by the trailing "!" is trimmed.
  EXPECT_EQ(manuscript_file_name("My Novel: Part 1!", "docx"), "my-novel-part-1.docx");
  EXPECT_EQ(manuscript_file_name("  ", "epub"), "manuscript.epub");
  EXPECT_EQ(manuscript_file_name(std::string(60, 'a'), "txt"), std::string(50, 'a') + ".txt");
  // The 50-character cut ends on the hyphen before "b", which is then stripped.
  EXPECT_EQ(manuscript_file_name(std::string(49, 'a') + " b", "txt"), std::string(49, 'a') + ".txt");
}

TEST(ManuscriptRules, WatermarkNotice) {
  EXPECT_EQ(watermark_notice({"Jo", "jo@example.com"}), "Draft copy for Jo (jo@example.com). Not for distribution.");
  EXPECT_EQ(watermark_notice({"Jo", ""}), "Draft copy for Jo. Not for distribution.");
  EXPECT_EQ(watermark_notice({"", "jo@example.com"}), "Draft copy for jo@example.com. Not for distribution.");
  EXPECT_EQ(watermark_notice({"", ""}), "Draft copy. Not for distribution.");
}

TEST(ManuscriptRules, PagesFromTheOlderTexts) {
  const Json meta = Json::parse(R"({"author": "Ada Quill", "copyrightPage": "© Ada\nAll rights reserved.",
                                    "epigraph": "  ", "aboutAuthor": "Lives <by> the sea.", "alsoBy": "Tides"})");
  const auto pages = pages_from_older_texts(meta);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0].title, "Copyright");
  EXPECT_EQ(pages[0].size, "small");
  // Each line of the text becomes its own paragraph.
  EXPECT_EQ(pages[0].html, "<p>© Ada</p><p>All rights reserved.</p>");
  EXPECT_EQ(pages[1].kind, "back");
  EXPECT_EQ(pages[1].align, "left");
  EXPECT_EQ(pages[1].vertical, "top");
  // The author page gets a bold title, and its text is escaped.
  EXPECT_EQ(pages[1].html, "<p><strong>About the Author</strong></p><p>Lives &lt;by&gt; the sea.</p>");
  EXPECT_EQ(pages[2].title, "Also by Ada Quill");
  EXPECT_EQ(pages[2].align, "center");
  // Stored pages win over the older texts.
  Json board = Json::parse(R"({"compileMeta": {"dedication": "x", "pages": []}})");
  // The present but empty pages array keeps the dedication text from becoming a page.
  EXPECT_TRUE(compile_settings(board, Json::object()).pages.empty());
}

}  // namespace
}  // namespace vorlith::engine::exporting
