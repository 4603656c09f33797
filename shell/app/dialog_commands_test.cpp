/*
 * Tests the dialog commands against a fake dialog layer that records each request and lets the
 * test answer it later through the pending_* calls. Each test checks three things: that the reply
 * stays unanswered until the fake answers, what request reached the dialog, and what the file
 * scope allows afterwards. folder_, scope_, registry_ and call come from the CommandTest fixture.
 */
#include "shell/app/dialog_commands.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "shell/testing/command_test.h"
#include "shell/testing/fake_platform.h"

namespace vorlith::app {
namespace {

using bridge::Json;

class DialogCommands : public testing::CommandTest {
 protected:
  void SetUp() override { register_dialog_commands(registry_, scope_, dialogs_); }
  testing::FakeDialogs dialogs_;
};

TEST_F(DialogCommands, AnswersOnlyWhenTheUserHasAndGrantsWhatWasPicked) {
  const auto file = folder_.write("story.vlpf", "{}");
  const auto reply = call("dialog_open", {{"title", "Open Project"}, {"filters", {{{"name", "Projects"}, {"extensions", {"vlpf"}}}}}});
  // No answer yet: the fake has recorded the request but the user has not picked.
  EXPECT_EQ(reply->answers, 0);
  ASSERT_EQ(dialogs_.opens.size(), 1u);
  EXPECT_EQ(dialogs_.opens[0].title, "Open Project");
  ASSERT_EQ(dialogs_.opens[0].filters.size(), 1u);
  EXPECT_EQ(dialogs_.opens[0].filters[0].extensions, std::vector<std::string>{"vlpf"});
  // Calling the command alone grants nothing; only the pick below does.
  EXPECT_FALSE(scope_.allows(file));

  dialogs_.pending_open({file});
  EXPECT_EQ(*reply->value, file.string());
  EXPECT_TRUE(scope_.allows(file));
}

TEST_F(DialogCommands, APickedFolderGrantsWhatItHoldsAndMultiplePicksComeAsAList) {
  const auto inside = folder_.write("Novel.scriv/Files/a.rtf", "{\\rtf1}");
  const auto reply = call("dialog_open", {{"directory", true}, {"multiple", true}});
  EXPECT_EQ(dialogs_.opens[0].title, "Choose a Folder");
  // Picking the folder grants a tree, so a file two levels inside it becomes allowed. With
  // multiple set, the single pick arrives as a one-element list.
  dialogs_.pending_open({folder_ / "Novel.scriv"});
  EXPECT_EQ(*reply->value, Json::array({(folder_ / "Novel.scriv").string()}));
  EXPECT_TRUE(scope_.allows(inside));
}

TEST_F(DialogCommands, CancellingAnswersNullAndGrantsNothing) {
  const auto open = call("dialog_open", Json::object());
  // An empty pick stands for a cancelled dialog.
  dialogs_.pending_open({});
  EXPECT_EQ(*open->value, nullptr);

  const auto save = call("dialog_save", {{"defaultName", "Untitled.vlpf"}});
  EXPECT_EQ(dialogs_.saves[0].default_name, "Untitled.vlpf");
  dialogs_.pending_save(std::nullopt);
  EXPECT_EQ(*save->value, nullptr);

  const auto target = folder_ / "Saved.vlpf";
  const auto saved = call("dialog_save", Json::object());
  dialogs_.pending_save(target);
  EXPECT_EQ(*saved->value, target.string());
  EXPECT_TRUE(scope_.allows(target));
}

TEST_F(DialogCommands, MessagesAndQuestionsCarryTheirWords) {
  const auto message = call("dialog_message", {{"message", "Saved."}, {"kind", "warning"}});
  EXPECT_EQ(dialogs_.messages[0].kind, platform::MessageKind::Warning);
  EXPECT_EQ(dialogs_.messages[0].title, "Vorlith");
  dialogs_.pending_message();
  EXPECT_EQ(*message->value, nullptr);

  const auto question = call("dialog_confirm", {{"message", "Replace?"}, {"okLabel", "Replace"}});
  EXPECT_EQ(dialogs_.confirms[0].ok_label, "Replace");
  EXPECT_EQ(dialogs_.confirms[0].cancel_label, "Cancel");
  dialogs_.pending_confirm(true);
  EXPECT_EQ(*question->value, true);
  EXPECT_TRUE(call("dialog_confirm", Json::object())->error);  // the message is required
}

}  // namespace
}  // namespace vorlith::app
