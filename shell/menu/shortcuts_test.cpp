/*
 * Tests the shortcut file rules and the three bridge commands. index_of maps a field name to its
 * slot in ShortcutsConfig::values, so expectations do not depend on table positions. The service
 * fixture puts a RecordingItem in as the view-timeline menu item, registers the commands on a
 * fresh registry, and calls them through dispatch, reading the value or error from a
 * RecordedReply. Each service test first calls load_shortcuts with a path in a temporary folder,
 * which gives the commands a file to write or remove.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "engine/common/atomic_file.h"
#include "shell/menu/shortcuts_config.h"
#include "shell/menu/shortcuts_service.h"
#include "shell/testing/recorded_reply.h"
#include "shell/testing/temp_folder.h"

namespace vorlith::menu {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

std::size_t index_of(std::string_view name) {
  const auto& fields = shortcut_fields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].name == name) return i;
  }
  // A name that is not in the table throws, which fails the test that used it.
  throw std::out_of_range(std::string(name));
}

TEST(ShortcutsFile, LoadingFallsBackToDefaults) {
  const auto defaults = ShortcutsConfig::defaults();
  const std::vector<std::optional<std::string_view>> broken{
      std::nullopt,                                    // no file
      "not json",                                      // invalid JSON
      R"([1,2])",                                      // not an object
      R"({"version":2,"view_kn":42})",                 // a member of the wrong type
      R"({"version":"2"})",                            // version of the wrong type
      R"({"version":1,"view_kn":"CmdOrCtrl+Alt+9"})",  // an old file
      R"({"version":0})",
  };
  // Each broken input must give exactly the defaults. The streamed text names the failing case,
  // shown as (missing) for the nullopt entry.
  for (const auto& text : broken) EXPECT_EQ(shortcuts_from_file_text(text), defaults) << text.value_or("(missing)");
}

TEST(ShortcutsFile, AbsentMembersTakeDefaultsAndNullMeansNone) {
  // view_sq has no default, view_locations has one, and x is no field, so this one record checks
  // overriding, clearing and ignoring together.
  const auto config =
      shortcuts_from_file_text(R"({"version":2,"view_sq":"CmdOrCtrl+Alt+9","view_locations":null,"x":1})");
  EXPECT_EQ(config.values[index_of("view_sq")], "CmdOrCtrl+Alt+9");
  EXPECT_EQ(config.values[index_of("view_locations")], std::nullopt);
  EXPECT_EQ(config.values[index_of("view_kn")], "CmdOrCtrl+Shift+K");
  // A version above 2 is accepted and kept as read.
  EXPECT_EQ(shortcuts_from_file_text(R"({"version":7})").version, 7u);
}

TEST(ShortcutsFile, WritesEveryMemberInTableOrder) {
  const std::string text = shortcuts_to_text(ShortcutsConfig::defaults());
  // rfind from position 0 can match only at the start, so this checks that the text opens with
  // version and then the first two table entries, the second written as null.
  EXPECT_EQ(text.rfind("{\n  \"version\": 2,\n  \"view_locations\": \"CmdOrCtrl+Shift+L\",\n  \"view_sq\": null,", 0),
            0u)
      << text;
  EXPECT_NE(text.find("  \"help_probe\": null\n}"), std::string::npos) << text;
  // 33 members: version plus the 32 fields, nulls included.
  EXPECT_EQ(json::parse(text).size(), 33u);
}

class RecordingItem final : public state::MenuItemHandle {
 public:
  void set_enabled(bool) override {}
  void set_accelerator(const std::optional<std::string>& value) override { accelerator = value; }
  // Starts as "unset" so a test can tell an item that was never touched from one given nullopt.
  std::optional<std::string> accelerator = "unset";
};

class ShortcutsServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only view-timeline is in the items map, so apply_shortcuts skips every other field for lack
    // of an item.
    timeline_ = std::make_shared<RecordingItem>();
    state_.items["view-timeline"] = timeline_;
    register_shortcut_commands(registry_, state_);
  }

  using Answer = testing::RecordedReply;

  std::shared_ptr<Answer> call(const std::string& cmd, const json& args = json::object()) {
    auto answer = std::make_shared<Answer>();
    // Each request has the cmd and args shape that dispatch reads.
    registry_.dispatch(json{{"cmd", cmd}, {"args", args}}, answer);
    return answer;
  }

  testing::TempFolder home_;
  state::ShortcutsState state_;
  bridge::CommandRegistry registry_;
  std::shared_ptr<RecordingItem> timeline_;
};

TEST_F(ShortcutsServiceTest, SaveAppliesWritesAndReportsBack) {
  // None of the folders under home_ exist yet, so this save also exercises create_directories.
  const auto file = home_ / "config/com.vorlith.app/shortcuts.json";
  load_shortcuts(state_, file);
  ASSERT_FALSE(call("save_shortcuts", {{"config", {{"version", 2}, {"view_timeline", "CmdOrCtrl+Alt+Y"}}}})->error);
  EXPECT_EQ(timeline_->accelerator, "CmdOrCtrl+Alt+Y");
  EXPECT_EQ((*call("get_shortcuts")->value)["view_timeline"], "CmdOrCtrl+Alt+Y");
  // view_kn was not in the saved config, so it keeps its default.
  EXPECT_EQ((*call("get_shortcuts")->value)["view_kn"], "CmdOrCtrl+Shift+K");
  EXPECT_EQ(shortcuts_from_file_text(files::read_file(file)).values[index_of("view_timeline")], "CmdOrCtrl+Alt+Y");

  // A restart reads the saved file.
  state::ShortcutsState restarted;
  load_shortcuts(restarted, file);
  // The restarted state has no menu items; load_shortcuts fills only its path and config.
  EXPECT_EQ(restarted.config.values[index_of("view_timeline")], "CmdOrCtrl+Alt+Y");
}

TEST_F(ShortcutsServiceTest, ResetDeletesTheFileAndReturnsDefaults) {
  const auto file = home_.write("config/shortcuts.json", R"({"version":2,"view_timeline":null})");
  load_shortcuts(state_, file);
  // A null member in the file comes back as JSON null.
  EXPECT_EQ((*call("get_shortcuts")->value)["view_timeline"], nullptr);
  const auto reset = call("reset_shortcuts");
  EXPECT_EQ((*reset->value)["view_timeline"], "CmdOrCtrl+Shift+T");
  EXPECT_EQ(timeline_->accelerator, "CmdOrCtrl+Shift+T");
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(*call("get_shortcuts")->value, shortcuts_to_json(ShortcutsConfig::defaults()));
}

TEST_F(ShortcutsServiceTest, AFolderThatCannotBeCreatedRejectsWithTheSystemText) {
  home_.write("blocker", "a file where a folder should be");
  // blocker is a regular file, so creating blocker/sub fails with the system's not-a-directory
  // error, whose text the next lines look for.
  load_shortcuts(state_, home_ / "blocker/sub/shortcuts.json");
  // The config has no version member, so it keeps version 2 from the defaults and passes parsing.
  const auto answer = call("save_shortcuts", {{"config", {{"view_timeline", "CmdOrCtrl+Alt+Y"}}}});
  ASSERT_TRUE(answer->error);
  EXPECT_NE(answer->error->find("Not a directory"), std::string::npos) << *answer->error;
  // The menu already shows the new key; the stored configuration keeps the old one.
  EXPECT_EQ(timeline_->accelerator, "CmdOrCtrl+Alt+Y");
  EXPECT_EQ((*call("get_shortcuts")->value)["view_timeline"], "CmdOrCtrl+Shift+T");
}

TEST_F(ShortcutsServiceTest, MistypedConfigIsRefusedNamingTheArgument) {
  load_shortcuts(state_, home_ / "shortcuts.json");
  const auto answer = call("save_shortcuts", {{"config", {{"view_timeline", 5}}}});
  ASSERT_TRUE(answer->error);
  EXPECT_NE(answer->error->find("'config'"), std::string::npos);
  EXPECT_NE(answer->error->find("'save_shortcuts'"), std::string::npos);
  // Parsing fails before apply_locked runs, so the item keeps its initial value and no file is
  // created.
  EXPECT_EQ(timeline_->accelerator, "unset");
  EXPECT_FALSE(fs::exists(home_ / "shortcuts.json"));
}

}  // namespace
}  // namespace vorlith::menu
