/*
 * Checks the import commands against files the fixture writes into a granted folder: a small
 * Scrivener package with a draft text, a notes text and a trash folder, plus Markdown outlines
 * that each test writes. Successful reads answer with the project the page opens. The import's own
 * messages reach the page word for word, and paths outside the granted tree are refused.
 */
#include "shell/engine_bridge/import_commands.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "shell/testing/command_test.h"

namespace vorlith::engine_bridge {
namespace {

using bridge::Json;
namespace fs = std::filesystem;

class ImportCommands : public testing::CommandTest {
 protected:
  void SetUp() override {
    scope_.grant_tree(folder_.path());
    register_import_commands(registry_, scope_);
    // Only S1 is given text, an RTF with one bold word.
    fs::create_directories(folder_ / "Novel.scriv" / "Files" / "Data" / "S1");
    std::ofstream(folder_ / "Novel.scriv" / "Novel.scrivx")
        << R"(<ScrivenerProject><Binder><BinderItem UUID="D" Type="DraftFolder"><Title>Draft</Title><Children>)"
           R"(<BinderItem UUID="S1" Type="Text"><Title>One</Title></BinderItem></Children></BinderItem>)"
           R"(<BinderItem UUID="N" Type="Folder"><Title>Notes</Title><Children>)"
           R"(<BinderItem UUID="S2" Type="Text"><Title>Two</Title></BinderItem></Children></BinderItem>)"
           R"(<BinderItem UUID="T" Type="TrashFolder"><Title>Trash</Title></BinderItem></Binder></ScrivenerProject>)";
    std::ofstream(folder_ / "Novel.scriv" / "Files" / "Data" / "S1" / "content.rtf")
        << R"({\rtf1 Hello \b world\b0\par})";
  }
};

TEST_F(ImportCommands, OutlineGivesTheProjectAndMessagesReachThePage) {
  // The project name comes from the file name with the underscore turned into a space, and the ##
  // heading becomes the first scene's title.
  std::ofstream(folder_ / "draft_one.md") << "# One\n## a\nText\n";
  const auto answer = call("import_outline", {{"path", (folder_ / "draft_one.md").string()}});
  ASSERT_TRUE(answer->value) << answer->error.value_or("");
  EXPECT_EQ((*answer->value)["projectName"], "draft one");
  EXPECT_EQ((*answer->value)["project"]["planners"][0]["stackTitles"][0][0], "a");

  std::ofstream(folder_ / "empty.md") << "nothing\n";
  // A file with no # or ## line rejects with the import's exact message.
  EXPECT_EQ(call("import_outline", {{"path", (folder_ / "empty.md").string()}})->error,
            "No headings found. Compile with # for chapter folders and ## for scenes.");
  std::ofstream(outside_ / "other.md") << "# One\n";
  EXPECT_TRUE(call("import_outline", {{"path", (outside_ / "other.md").string()}})->error);
}

TEST_F(ImportCommands, ScrivenerReadThenBuildWithTheOfferedRouting) {
  const std::string package = (folder_ / "Novel.scriv").string();
  const auto read = call("import_scrivener_read", {{"path", package}});
  ASSERT_TRUE(read->value) << read->error.value_or("");
  EXPECT_EQ((*read->value)["projectName"], "Novel");
  // The three top-level binder items give three groups.
  EXPECT_EQ((*read->value)["groups"].size(), 3u);
  // The read answers with the binder without its texts, and the build reads the package again to
  // get them.
  EXPECT_FALSE((*read->value)["binder"][0].contains("html"));

  // Passing the read's routing back unchanged builds two boards, and the RTF's bold word becomes
  // strong.
  const auto built = call("import_scrivener_build", {{"path", package}, {"routing", (*read->value)["routing"]}});
  ASSERT_TRUE(built->value) << built->error.value_or("");
  const Json& boards = (*built->value)["project"]["planners"];
  ASSERT_EQ(boards.size(), 2u);
  EXPECT_EQ(boards[0]["notes"][0], "<p>Hello <strong>world</strong></p>");
  EXPECT_EQ(boards[1]["titles"][0], "Two");
  // A group with only a target fails to parse as a routing, so the build rejects.
  EXPECT_TRUE(
      call("import_scrivener_build", {{"path", package}, {"routing", {{"groups", {{{"target", "x"}}}}}}})->error);

  fs::remove(folder_ / "Novel.scriv" / "Novel.scrivx");
  // Without the .scrivx file the package cannot be read, and the import's own message comes back
  // unchanged.
  EXPECT_EQ(call("import_scrivener_read", {{"path", package}})->error,
            "That doesn't look like a Scrivener project — no .scrivx file found inside.");
}

}  // namespace
}  // namespace vorlith::engine_bridge
