/*
 * Drives the export commands through the registry as the page would, using a one-board project
 * whose two beats carry the chapter tags Arrival and Storm and whose third slot is empty. Each
 * test calls a command by name, checks either the summary the engine answers with or the text of
 * the rejection, and then looks at the file on disk. Paths are accepted inside the fixture's
 * folder, and outside_ shows the refusals.
 */
#include "shell/engine_bridge/export_commands.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/common/atomic_file.h"
#include "shell/testing/command_test.h"

namespace vorlith::engine_bridge {
namespace {

using bridge::Json;

class ExportCommands : public testing::CommandTest {
 protected:
  void SetUp() override {
    scope_.add_root(folder_.path());
    register_export_commands(registry_, scope_);
    // Slot 2 is null in every list, so the board has two beats, and chapterOrder puts Arrival
    // before Storm.
    project_ = Json::parse(R"({"planners": [{"id": "b-1", "name": "The Harbour", "slotIds": [-1, -1, null],
        "titles": ["Quay", "Boats", null], "notes": ["<p>She came down the quay.</p>", "Bells rang.", null],
        "slotChapterTags": ["Arrival", "Storm", null], "chapterOrder": ["Arrival", "Storm"]}],
        "activeId": "b-1"})");
  }

  Json project_;
};

TEST_F(ExportCommands, CompileWritesTheFileAndAnswersWithASummary) {
  const auto path = (folder_ / "book.epub").string();
  const auto answer = call("compile_manuscript", {{"project", project_},
                                                  {"path", path},
                                                  {"format", "epub"},
                                                  {"options", {{"structure", "board"}}},
                                                  {"cover", "data:image/jpeg;base64,/9j/4AAQSkZJRg=="}});
  ASSERT_TRUE(answer->value) << answer->error.value_or("");
  EXPECT_EQ((*answer->value)["chapters"], 1);
  // The file name comes from the board title, lowercased with a hyphen for the space, not from the
  // chosen path book.epub.
  EXPECT_EQ((*answer->value)["fileName"], "the-harbour.epub");
  EXPECT_GT(files::read_file(path).size(), 1000u);
}

TEST_F(ExportCommands, FailuresRejectAndLeaveTheFileAlone) {
  const auto path = folder_ / "out.txt";
  // The file holds known content first, so the last check shows that no failing call replaced or
  // truncated it.
  files::write_file_atomically(path, "earlier");
  Json empty = project_;
  // Blanking every note leaves nothing to compile, even though the titles stay.
  for (auto& note : empty["planners"][0]["notes"]) note = "";
  // Each case pairs a command with text its rejection must contain. A version of 0 is kept because
  // normalised only adds a missing version, so normalisation rejects under the context "cannot be
  // exported". The bible case without options leaves out an argument the command declares as
  // required.
  const struct {
    std::string cmd;
    Json args;
    const char* message;
  } cases[] = {
      {"compile_manuscript", {{"project", empty}, {"path", path.string()}, {"format", "txt"}}, "Nothing to compile"},
      {"compile_manuscript", {{"project", project_}, {"path", path.string()}, {"format", "pdf"}}, "Unknown manuscript"},
      {"compile_manuscript",
       {{"project", project_}, {"path", path.string()}, {"format", "epub"}, {"cover", "data:text/html;base64,PGI+"}},
       "JPEG or PNG"},
      {"export_plan", {{"project", project_}, {"path", path.string()}, {"format", "doc"}}, "Unknown export format"},
      {"export_plan",
       {{"project", {{"version", 0}}}, {"path", path.string()}, {"format", "txt"}},
       "cannot be exported"},
      {"bible_export",
       {{"project", project_}, {"path", path.string()}, {"format", "pdf"}, {"options", {{"sections", {"notes"}}}}},
       "Unknown story bible format"},
      {"bible_export",
       {{"project", project_}, {"path", path.string()}, {"format", "md"}, {"options", {{"sections", {"cast"}}}}},
       "Unknown story bible section 'cast'"},
      {"bible_export",
       {{"project", project_}, {"path", path.string()}, {"format", "md"}, {"options", {{"sections", Json::array()}}}},
       "at least one section"},
      {"bible_export", {{"project", project_}, {"path", path.string()}, {"format", "md"}}, "options"},
      {"compile_contents", {{"project", {{"version", 0}}}}, "cannot be exported"},
  };
  // Every case must reject, and its message must contain the expected text, because the page shows
  // the message as is.
  for (const auto& c : cases) {
    const auto answer = call(c.cmd, c.args);
    ASSERT_TRUE(answer->error) << c.cmd << " " << c.args.dump();
    EXPECT_NE(answer->error->find(c.message), std::string::npos) << *answer->error;
  }
  // The nine cases that have a path all aimed at out.txt, yet it still holds what was written
  // before them.
  EXPECT_EQ(files::read_file(path), "earlier");
}

TEST_F(ExportCommands, PathsOutsideTheScopeAreRefused) {
  const auto path = (outside_ / "plan.opml").string();
  // A path outside the scope rejects before any export work, so no file appears there.
  const auto answer = call("export_plan", {{"project", project_}, {"path", path}, {"format", "opml"}});
  ASSERT_TRUE(answer->error);
  EXPECT_FALSE(std::filesystem::exists(path));
  const auto ok =
      call("export_plan", {{"project", project_}, {"path", (folder_ / "plan.opml").string()}, {"format", "opml"}});
  ASSERT_TRUE(ok->value) << ok->error.value_or("");
  // The plan's file name joins the title's words with an underscore, unlike the compile's
  // lowercase hyphen.
  EXPECT_EQ((*ok->value)["fileName"], "The_Harbour.opml");
}

TEST_F(ExportCommands, PlanPicturesAndPrintablePages) {
  // Printable formats answer with the page's own name print-export.html, while the picture formats
  // answer with a name built from the title, arc and paper size, even though they write to the
  // given path.
  const std::pair<const char*, const char*> cases[] = {{"pdf-data", "print-export.html"},
                                                       {"pdf-a4-visual", "print-export.html"},
                                                       {"pdf-a3-visual", "print-export.html"},
                                                       {"img-a4", "The_Harbour_arc_a4.svg"},
                                                       {"img-a3", "The_Harbour_arc_a3.svg"}};
  for (const auto& [format, file_name] : cases) {
    // Every format writes to the same path, so each pass reads the file it has just written over
    // the previous one.
    const auto path = folder_ / "print-export.html";
    const auto answer = call("export_plan", {{"project", project_}, {"path", path.string()}, {"format", format}});
    ASSERT_TRUE(answer->value) << format << ": " << answer->error.value_or("");
    EXPECT_EQ((*answer->value)["fileName"], file_name);
    EXPECT_EQ((*answer->value)["bytes"], std::filesystem::file_size(path));
    EXPECT_NE(files::read_file(path).find("The Harbour"), std::string::npos) << format;
  }
}

TEST_F(ExportCommands, CompileContentsListsTheChapters) {
  // Unticking slotIdx 1 marks the Storm beat, so the totals count only Arrival: 1 chapter, 1 beat
  // and 5 words from "She came down the quay.".
  const auto answer =
      call("compile_contents", {{"project", project_}, {"options", {{"unticked", {{{"slotIdx", 1}}}}}}});
  ASSERT_TRUE(answer->value) << answer->error.value_or("");
  const Json& contents = *answer->value;
  EXPECT_EQ(contents["hasChapters"], true);
  ASSERT_EQ(contents["chapters"].size(), 2u);
  // The heading is an array, here the single entry Chapter One rather than the tag Arrival.
  EXPECT_EQ(contents["chapters"][0]["heading"], Json::array({"Chapter One"}));
  EXPECT_EQ(contents["chapters"][1]["beats"][0]["unticked"], true);
  EXPECT_EQ(contents["totals"], (Json{{"chapters", 1}, {"beats", 1}, {"words", 5}}));
  const auto board_order = call("compile_contents", {{"project", project_}, {"options", {{"structure", "board"}}}});
  ASSERT_TRUE(board_order->value);
  EXPECT_EQ((*board_order->value)["structure"], "board");
}

TEST_F(ExportCommands, BibleWritesTheZipOrThePrintablePage) {
  // Ann appears in the first beat and Bo in the second, which gives the bible two characters to
  // choose from.
  project_["planners"][0]["sceneChars"] = Json::parse(R"([["Ann"], ["Bo"], null])");
  const auto zip = folder_ / "the-harbour-bible.zip";
  // Only Bo is chosen, so only Bo's page goes into the ZIP, and sections counts the two sections
  // asked for.
  const auto md =
      call("bible_export", {{"project", project_},
                            {"path", zip.string()},
                            {"format", "md"},
                            {"options", {{"sections", {"overview", "characters"}}, {"characters", {"Bo"}}}}});
  ASSERT_TRUE(md->value) << md->error.value_or("");
  EXPECT_EQ(*md->value, (Json{{"path", zip.string()},
                              {"fileName", "the-harbour-bible.zip"},
                              {"sections", 2},
                              {"bytes", std::filesystem::file_size(zip)}}));
  // ZIP entry names are stored as plain text, so searching the raw bytes shows which pages were
  // packed.
  const std::string archive = files::read_file(zip);
  EXPECT_NE(archive.find("03-characters/bo.md"), std::string::npos);
  EXPECT_EQ(archive.find("03-characters/ann.md"), std::string::npos);

  const auto page = folder_ / "print-export.html";
  const auto html = call("bible_export", {{"project", project_},
                                          {"path", page.string()},
                                          {"format", "html"},
                                          {"options", {{"sections", {"chapters", "notes"}}}}});
  ASSERT_TRUE(html->value) << html->error.value_or("");
  EXPECT_NE(files::read_file(page).find("<title>The Harbour — Story Bible</title>"), std::string::npos);

  // The outside path is refused, and no file is created there.
  const auto outside = call("bible_export", {{"project", project_},
                                             {"path", (outside_ / "b.zip").string()},
                                             {"format", "md"},
                                             {"options", {{"sections", {"notes"}}}}});
  EXPECT_TRUE(outside->error);
  EXPECT_FALSE(std::filesystem::exists(outside_ / "b.zip"));
}

}  // namespace
}  // namespace vorlith::engine_bridge
