/*
 * Tests the three merge bridge commands through the registry, with the fixture's whole temporary
 * folder granted to the file scope. A file saved for collaboration compares back to its own
 * project with no items and reports who saved it. An edited note shows up as a conflicting slot
 * change, and applying that change restores the saved text. A plain project file and an
 * unparseable one each reject with the message the dialog shows.
 */
#include "shell/engine_bridge/merge_commands.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>

#include "shell/testing/command_test.h"

namespace vorlith::engine_bridge {
namespace {

using bridge::Json;

class MergeCommands : public testing::CommandTest {
 protected:
  void SetUp() override {
    scope_.grant_tree(folder_.path());
    // The tree is granted before registering, so every path the tests build under folder_ passes
    // the scope check.
    register_merge_commands(registry_, scope_);
  }
};

TEST_F(MergeCommands, SaveCompareAndApplyARoundTrip) {
  const Json mine = {{"planners", {{{"id", "b1"}, {"name", "Plot"}, {"slotIds", {-1}}, {"notes", {"One"}}}}}};
  const std::string path = (folder_ / "collab.vlpf").string();
  const auto saved = call("merge_save_collaboration", {{"path", path}, {"project", mine}, {"name", "Ben"}});
  ASSERT_TRUE(saved->value) << saved->error.value_or("");

  // The project is unchanged against the file just saved, so items is empty while the
  // collaborator's name still comes back.
  const auto same = call("merge_compare", {{"path", path}, {"project", mine}});
  ASSERT_TRUE(same->value) << same->error.value_or("");
  EXPECT_TRUE((*same->value)["items"].empty());
  EXPECT_EQ((*same->value)["collaborator"]["name"], "Ben");

  Json edited = mine;
  edited["planners"][0]["notes"][0] = "Mine now";
  // Only notes[0] differs from the saved copy, so the first item is a slot change flagged as a
  // conflict.
  const auto compared = call("merge_compare", {{"path", path}, {"project", edited}});
  ASSERT_TRUE(compared->value);
  EXPECT_EQ((*compared->value)["items"][0]["kind"], "slot-changed");
  EXPECT_EQ((*compared->value)["items"][0]["conflict"], true);

  // The id is passed as the string "0"; applying it takes the saved file's side, so the returned
  // notes[0] is "One" again.
  const auto applied = call("merge_apply", {{"path", path}, {"project", edited}, {"ids", {"0"}}});
  ASSERT_TRUE(applied->value) << applied->error.value_or("");
  EXPECT_EQ((*applied->value)["project"]["planners"][0]["notes"][0], "One");
}

TEST_F(MergeCommands, TheDialogsMessages) {
  const Json mine = {{"planners", Json::array()}};
  std::ofstream(folder_ / "plain.vlpf") << R"({"version": 1, "planners": []})";
  std::ofstream(folder_ / "broken.vlpf") << "{";
  // A project file without collaboration data gets the message naming the save option, unlike a
  // file that cannot be parsed at all.
  EXPECT_EQ(
      call("merge_compare", {{"path", (folder_ / "plain.vlpf").string()}, {"project", mine}})->error,
      "This file was not saved using \"Save for Collaboration\". Ask the collaborator to re-save using that option.");
  EXPECT_EQ(call("merge_compare", {{"path", (folder_ / "broken.vlpf").string()}, {"project", mine}})->error,
            "Could not read file.");
}

}  // namespace
}  // namespace vorlith::engine_bridge
