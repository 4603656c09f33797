/*
 * Tests project_read and project_write through dispatch, with the fixture's folder added as a
 * scope root and outside_ left out of it. A write followed by a read returns the normalised
 * project. Each reading failure maps to one of the two messages the page shows. An oversized file
 * is refused by its size with the command line's message, and every refused write leaves the
 * existing file as it was.
 */
#include "shell/engine_bridge/project_commands.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/common/atomic_file.h"
#include "shell/testing/command_test.h"

namespace vorlith::engine_bridge {
namespace {

using bridge::Json;
namespace fs = std::filesystem;

class ProjectCommands : public testing::CommandTest {
 protected:
  void SetUp() override {
    // Only folder_ becomes a root, so outside_ stays refused by scope.require and the
    // outside-write case has something to hit.
    scope_.add_root(folder_.path());
    register_project_commands(registry_, scope_);
  }
};

TEST_F(ProjectCommands, WriteThenReadGivesTheNormalisedProject) {
  const auto path = (folder_ / "story.vlpf").string();
  const Json project = {{"planners", {{{"id", "b-1"}, {"name", "My Story"}, {"slotIds", {-1}}}}}};
  const auto saved = call("project_write", {{"path", path}, {"project", project}});
  ASSERT_TRUE(saved->value) << saved->error.value_or("");
  // 24 characters is the length of an ISO UTC time with milliseconds and a trailing Z.
  EXPECT_EQ((*saved->value)["savedAt"].get<std::string>().size(), 24u);

  const auto read = call("project_read", {{"path", path}});
  ASSERT_TRUE(read->value) << read->error.value_or("");
  // Reading normalises: the saved name "My Story" comes back as "Board", the single slot gets a
  // null note, and activeId is filled from the board's id "b-1".
  EXPECT_EQ((*read->value)["planners"][0]["name"], "Board");
  EXPECT_EQ((*read->value)["planners"][0]["notes"], Json::parse("[null]"));
  EXPECT_EQ((*read->value)["activeId"], "b-1");
}

TEST_F(ProjectCommands, ReadFailuresRejectWithTheMessagesThePageShows) {
  const struct {
    std::string content;
    const char* message;
  } cases[] = {
      {R"({"version": 0})", "Invalid .vlpf file."},
      {R"({"version": 1, "planners": [)", "Failed to open file. It may be corrupted or from an incompatible version."},
  };
  // Version 0 counts as no usable version and gets the first message; the truncated list fails
  // later in parsing and gets the general one.
  for (const auto& c : cases) {
    const auto path = folder_.write("bad.vlpf", c.content);
    const auto answer = call("project_read", {{"path", path.string()}});
    EXPECT_EQ(answer->error.value_or(""), c.message) << c.content;
  }
  // A missing file fails in read_resolved_file, and that failure is mapped to the general message
  // rather than the version one.
  EXPECT_EQ(call("project_read", {{"path", (folder_ / "missing.vlpf").string()}})->error.value_or(""),
            "Failed to open file. It may be corrupted or from an incompatible version.");
}

TEST_F(ProjectCommands, AProjectOverTheReadLimitIsRefusedUnreadWithTheCommandLinesMessage) {
  // Sparse: the size is there without the bytes; nothing of it should be read.
  const auto path = folder_.write("huge.vlpf", "");
  // The sparse file is one byte over the limit. The command must refuse it by size alone, and the
  // FileTooLarge rethrow keeps the message naming the canonical path and the limit.
  fs::resize_file(path, files::kMaxInputBytes + 1);
  const auto answer = call("project_read", {{"path", path.string()}});
  EXPECT_EQ(answer->error.value_or(""), "Could not read '" + fs::canonical(path).string() + "': " +
                                            files::larger_than_limit(files::kMaxInputBytes));
}

TEST_F(ProjectCommands, WritesAreRefusedOutsideTheScopeOrWhenTheProjectIsUnusable) {
  const auto outside = outside_.write("other.vlpf", "keep");
  const auto refused = call("project_write", {{"path", outside.string()}, {"project", Json::object()}});
  ASSERT_TRUE(refused->error);
  // The refusal names the outside path, and the file there keeps its content.
  EXPECT_NE(refused->error->find(outside.string()), std::string::npos) << *refused->error;
  EXPECT_EQ(files::read_file(outside), "keep");

  const auto inside = folder_.write("story.vlpf", "previous");
  // A planners value that is not a list is rejected before anything is written, so the previous
  // content survives.
  const auto bad = call("project_write", {{"path", inside.string()}, {"project", {{"planners", "none"}}}});
  EXPECT_EQ(bad->error.value_or(""), "The project cannot be saved: `planners` is not a list of boards.");
  EXPECT_EQ(files::read_file(inside), "previous");

  const auto no_folder =
      call("project_write", {{"path", (folder_ / "gone/story.vlpf").string()}, {"project", Json::object()}});
  ASSERT_TRUE(no_folder->error);
  EXPECT_NE(no_folder->error->find("gone"), std::string::npos) << *no_folder->error;
}

}  // namespace
}  // namespace vorlith::engine_bridge
