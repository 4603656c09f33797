#include "shell/engine_bridge/export_commands.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/common/atomic_file.h"
#include "shell/testing/recorded_reply.h"
#include "shell/testing/temp_folder.h"

namespace vorlith::engine_bridge {
namespace {

using bridge::Json;

using ExportAnswer = testing::RecordedReply;

class ExportCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    scope_.add_root(folder_.path());
    register_export_commands(registry_, scope_);
    project_ = Json::parse(R"({"planners": [{"id": "b-1", "name": "The Harbour", "slotIds": [-1, -1, null],
        "titles": ["Quay", "Boats", null], "notes": ["<p>She came down the quay.</p>", "Bells rang.", null],
        "slotChapterTags": ["Arrival", "Storm", null], "chapterOrder": ["Arrival", "Storm"]}],
        "activeId": "b-1"})");
  }
  std::shared_ptr<ExportAnswer> call(const std::string& cmd, const Json& args) {
    auto answer = std::make_shared<ExportAnswer>();
    registry_.dispatch(Json{{"cmd", cmd}, {"args", args}}, answer);
    return answer;
  }

  testing::TempFolder folder_;
  testing::TempFolder outside_;
  files::FileScope scope_;
  bridge::CommandRegistry registry_;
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
  EXPECT_EQ((*answer->value)["fileName"], "the-harbour.epub");
  EXPECT_GT(files::read_file(path).size(), 1000u);
}

TEST_F(ExportCommands, FailuresRejectAndLeaveTheFileAlone) {
  const auto path = folder_ / "out.txt";
  files::write_file_atomically(path, "earlier");
  Json empty = project_;
  for (auto& note : empty["planners"][0]["notes"]) note = "";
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
  };
  for (const auto& c : cases) {
    const auto answer = call(c.cmd, c.args);
    ASSERT_TRUE(answer->error) << c.cmd;
    EXPECT_NE(answer->error->find(c.message), std::string::npos) << *answer->error;
  }
  EXPECT_EQ(files::read_file(path), "earlier");
}

TEST_F(ExportCommands, PathsOutsideTheScopeAreRefused) {
  const auto path = (outside_ / "plan.opml").string();
  const auto answer = call("export_plan", {{"project", project_}, {"path", path}, {"format", "opml"}});
  ASSERT_TRUE(answer->error);
  EXPECT_FALSE(std::filesystem::exists(path));
  const auto ok =
      call("export_plan", {{"project", project_}, {"path", (folder_ / "plan.opml").string()}, {"format", "opml"}});
  ASSERT_TRUE(ok->value) << ok->error.value_or("");
  EXPECT_EQ((*ok->value)["fileName"], "The_Harbour.opml");
}

}  // namespace
}  // namespace vorlith::engine_bridge
