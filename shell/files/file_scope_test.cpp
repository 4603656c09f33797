#include "shell/files/file_scope.h"

#include <gtest/gtest.h>

#include "shell/bridge/command_registry.h"
#include "shell/testing/temp_folder.h"

namespace vorlith::files {
namespace {

namespace fs = std::filesystem;

class FileScopeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(home_ / "data");
    scope_.add_root(home_ / "data");
  }
  testing::TempFolder home_;
  FileScope scope_;
};

TEST_F(FileScopeTest, AllowsOwnFoldersAndWhatTheUserChose) {
  const auto picked = home_.write("Documents/novel.vlpf", "{}");
  const auto package = home_ / "Documents/Draft.scriv";
  fs::create_directories(package / "Files");
  scope_.grant_file(picked);
  scope_.grant_tree(package);

  EXPECT_TRUE(scope_.allows(home_ / "data/fw-planners-v1.json"));
  EXPECT_TRUE(scope_.allows(home_ / "data/new/folder/file.json"));  // not created yet
  EXPECT_TRUE(scope_.allows(picked));
  EXPECT_TRUE(scope_.allows(package / "Files/content.rtf"));
  EXPECT_FALSE(scope_.allows(home_ / "Documents/other.vlpf"));  // a sibling of a picked file
  EXPECT_FALSE(scope_.allows(home_ / "data-backup/x"));         // a prefix of the name is not inside
  EXPECT_FALSE(scope_.allows("/etc/passwd"));
  EXPECT_FALSE(scope_.allows("relative/path"));
}

TEST_F(FileScopeTest, DotDotAndLinksCannotLeadOut) {
  fs::create_symlink("/etc", home_ / "data/escape");
  EXPECT_FALSE(scope_.allows(home_ / "data/../Documents/x"));
  EXPECT_FALSE(scope_.allows(home_ / "data/escape/passwd"));
  EXPECT_FALSE(scope_.allows(home_ / "data/escape"));
  EXPECT_TRUE(scope_.allows(home_ / "data/sub/../ok.json"));
}

TEST_F(FileScopeTest, RefusalNamesThePath) {
  try {
    scope_.require("/etc/shadow");
    FAIL() << "expected a refusal";
  } catch (const bridge::CommandError& error) {
    EXPECT_NE(std::string(error.what()).find("'/etc/shadow'"), std::string::npos) << error.what();
  }
  EXPECT_THROW(scope_.require("notes.txt"), bridge::CommandError);
  EXPECT_THROW(scope_.require(""), bridge::CommandError);
}

}  // namespace
}  // namespace vorlith::files
