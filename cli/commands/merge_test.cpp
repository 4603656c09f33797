/*
 * Checks diff and merge on two small projects built in SetUp: THEIRS rewrites one scene, adds a
 * character and names a collaborator. diff must print the exact change list, or the no-changes
 * line for identical files, and give exits 1 and 2 for a broken file and a missing argument. Both
 * commands must name an unreadable THEIRS with its cause and exit code. merge must apply only the
 * chosen item and refuse an unknown id.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include "cli/testing/run_cli.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

using MergeRun = vorlith::cli::testing::CliRun;
using vorlith::cli::testing::run_cli;

class CliMerge : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vorlith-cli-merge-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    // One board with two slots and two notes, enough for a one-scene edit to show up as an UPDATE.
    nlohmann::json mine = {
        {"version", 1},
        {"planners", {{{"id", "b1"}, {"name", "Plot"}, {"slotIds", {-1, -1}}, {"notes", {"One", "Two"}}}}}};
    write("mine.vlpf", mine);
    nlohmann::json theirs = mine;
    theirs["planners"][0]["notes"][1] = "Two, rewritten";
    theirs["extraChars"] = {"Ada"};
    // These three changes lead to two items, because the collaborator's name only sets the diff
    // heading.
    theirs["collaborator"] = {{"name", "Ben"}};
    write("theirs.vlpf", theirs);
  }
  void TearDown() override { fs::remove_all(dir_); }
  void write(const std::string& name, const nlohmann::json& value) { std::ofstream(dir_ / name) << value.dump(); }
  // Paths are quoted so they survive a temporary directory that contains spaces.
  std::string path(const std::string& name) { return "'" + (dir_ / name).string() + "'"; }
  fs::path dir_;
};

TEST_F(CliMerge, DiffListsTheChangesOrSaysThereAreNone) {
  const MergeRun same = run_cli("diff " + path("mine.vlpf") + " " + path("mine.vlpf"));
  EXPECT_EQ(same.code, 0);
  EXPECT_EQ(same.output, "No changes detected — this file matches your current project.\n");
  const MergeRun diff = run_cli("diff " + path("mine.vlpf") + " " + path("theirs.vlpf"));
  EXPECT_EQ(diff.code, 0) << diff.output;
  // Item 0 is the new character and item 1 the board edit; MergeAppliesTheChosenItems depends on
  // this numbering.
  EXPECT_EQ(diff.output, "Changes by Ben\n  0  ADD  New character: Ada\n  1  UPDATE  \"Plot\": 1 scene edited\n");
  std::ofstream(dir_ / "broken.vlpf") << "{";
  EXPECT_EQ(run_cli("diff " + path("mine.vlpf") + " " + path("broken.vlpf")).code, 1);
  EXPECT_EQ(run_cli("diff " + path("mine.vlpf")).code, 2);
}

TEST_F(CliMerge, AnUnreadableTheirsNamesTheFileAndTheCause) {
  std::ofstream(dir_ / "broken.vlpf") << "{";
  fs::create_directories(dir_ / "folder.vlpf");
  const struct {
    const char* theirs;
    int code;
    const char* cause;
  } cases[] = {
      // Used to say only "Could not read file." and exit 1 for a missing file too.
      {"missing.vlpf", 3, "No such file or directory"},
      {"folder.vlpf", 3, "Is a directory"},
      {"broken.vlpf", 1, "Failed to open file. It may be corrupted"},
  };
  for (const auto& c : cases) {
    // Both commands read THEIRS the same way, so each broken file is checked under both; the merge
    // variant also names an output file, which must never appear.
    for (const std::string& command : {std::string("diff "), "merge --all -o " + path("out.vlpf") + " "}) {
      const MergeRun run = run_cli(command + path("mine.vlpf") + " " + path(c.theirs));
      EXPECT_EQ(run.code, c.code) << command << c.theirs << ": " << run.err;
      EXPECT_NE(run.err.find(c.theirs), std::string::npos) << run.err;
      EXPECT_NE(run.err.find("Could not read file."), std::string::npos) << run.err;
      EXPECT_NE(run.err.find(c.cause), std::string::npos) << run.err;
    }
  }
  EXPECT_FALSE(fs::exists(dir_ / "out.vlpf"));
}

TEST_F(CliMerge, MergeAppliesTheChosenItems) {
  const MergeRun run =
      run_cli("merge " + path("mine.vlpf") + " " + path("theirs.vlpf") + " -o " + path("out.vlpf") + " --items 1");
  ASSERT_EQ(run.code, 0) << run.output;
  std::ifstream in(dir_ / "out.vlpf");
  const auto merged = nlohmann::json::parse(in);
  EXPECT_EQ(merged["planners"][0]["notes"][1], "Two, rewritten");
  // Only item 1 was chosen, so the character Ada is not merged and the list stays empty.
  EXPECT_EQ(merged["extraChars"], nlohmann::json::array());
  // Id 7 is not among the detected items, so the ticked count falls short of the ids given and the
  // command exits 2.
  EXPECT_EQ(
      run_cli("merge " + path("mine.vlpf") + " " + path("theirs.vlpf") + " -o " + path("out.vlpf") + " --items 7").code,
      2);
}

}  // namespace
