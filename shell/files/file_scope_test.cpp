/*
 * Tests fix what FileScope allows: paths under a root from add_root or a tree from grant_tree, and
 * single files from grant_file, judged after '..' and symbolic links are resolved. require returns
 * that resolved path or throws bridge::CommandError naming the raw path. read_resolved_file then
 * reads only regular files through that path, does not follow a link put in place later, and keeps
 * to an inclusive size limit. require_printable_page is checked on its own against an AppDirs.
 */
#include "shell/files/file_scope.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>

#include "engine/common/error.h"
#include "shell/bridge/command_registry.h"
#include "shell/testing/temp_folder.h"

namespace vorlith::files {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh temporary home whose data folder is the scope's only root, so any further
// grant is made inside the test itself.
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

// Only the resolved place counts: '..' that climbs out of data and a link inside data that points
// elsewhere are refused, while '..' that stays inside is allowed.
TEST_F(FileScopeTest, DotDotAndLinksCannotLeadOut) {
  fs::create_symlink("/etc", home_ / "data/escape");
  EXPECT_FALSE(scope_.allows(home_ / "data/../Documents/x"));
  EXPECT_FALSE(scope_.allows(home_ / "data/escape/passwd"));
  EXPECT_FALSE(scope_.allows(home_ / "data/escape"));
  // sub does not exist, yet sub/.. still lands in data, so ok.json is allowed.
  EXPECT_TRUE(scope_.allows(home_ / "data/sub/../ok.json"));
}

// Paths the system would lead out of the data folder through the link, though
// their spelling stays inside it.
TEST_F(FileScopeTest, PathsThatCannotBeResolvedToTheEndAreRefused) {
  home_.write("outside/secret.txt", "secret");
  fs::create_symlink(home_ / "outside", home_ / "data/escape");
  // Worked example: starting at the link, '/x/..' is added five characters at a time until the
  // string passes PATH_MAX, then secret.txt is appended; by its spelling it stays at the link,
  // which leads outside.
  std::string too_long = (home_ / "data/escape").string();
  while (too_long.size() <= PATH_MAX) too_long += "/x/..";
  too_long += "/secret.txt";
  // Every case names outside/secret.txt, reached either through the link or by climbing past data.
  const std::string cases[] = {
      too_long,                                            // longer than the system resolves at once
      (home_ / "data/new/../escape/secret.txt").string(),  // the link behind a part not there yet
      (home_ / "data/new/../../outside/secret.txt").string(),
      (home_ / "data/escape/new/../../outside/secret.txt").string(),
  };
  // For each case allows is false and require throws; the message is cut to 120 characters so the
  // long case stays readable.
  for (const auto& raw : cases) {
    EXPECT_FALSE(scope_.allows(raw)) << raw.substr(0, 120);
    EXPECT_THROW(scope_.require(raw), bridge::CommandError) << raw.substr(0, 120);
  }
  // What stays inside still resolves, to the form that is then opened.
  EXPECT_EQ(scope_.require((home_ / "data/new/./deeper/file.json").string()),
            fs::canonical(home_ / "data") / "new/deeper/file.json");
}

// read_resolved_file must open exactly what require checked: a checked folder swapped for a link,
// or a link found inside data, must throw instead of reaching the outside file.
TEST_F(FileScopeTest, ALinkPutInPlaceAfterTheCheckIsNotFollowed) {
  home_.write("data/notes/today.txt", "mine");
  home_.write("outside/today.txt", "secret");
  const auto checked = scope_.require((home_ / "data/notes/today.txt").string());
  EXPECT_EQ(read_resolved_file(checked), "mine");

  // The checked path is unchanged as text but now leads through a link to the outside folder.
  fs::rename(home_ / "data/notes", home_ / "data/notes-old");
  fs::create_symlink(home_ / "outside", home_ / "data/notes");
  EXPECT_THROW(read_resolved_file(checked), bridge::CommandError);
  fs::remove(home_ / "data/notes");
  // require passes the folder, yet the read of the link beneath it must still throw.
  fs::create_symlink(home_ / "outside/today.txt", home_ / "data/notes-old/today.txt.link");
  EXPECT_THROW(read_resolved_file(scope_.require((home_ / "data/notes-old").string()) / "today.txt.link"),
               bridge::CommandError);
}

// A named pipe and a folder inside data both pass require but are refused by read_resolved_file.
TEST_F(FileScopeTest, OnlyRegularFilesAreRead) {
  const auto fifo = home_ / "data/pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Refused at once: a read that waited for a writer would never answer.
  EXPECT_THROW(read_resolved_file(scope_.require(fifo.string())), bridge::CommandError);
  EXPECT_THROW(read_resolved_file(scope_.require((home_ / "data").string())), bridge::CommandError);
}

// The limit is inclusive: 5000 bytes are read with limit 5000 but throw FileTooLarge with 4999,
// and that message must equal what engine::file_error builds for the same path and
// larger_than_limit(4999).
TEST_F(FileScopeTest, FilesOverTheSizeLimitAreRefusedWithTheEnginesMessage) {
  const auto checked = scope_.require(home_.write("data/big.txt", std::string(5000, 'x')).string());
  EXPECT_EQ(read_resolved_file(checked, 5000).size(), 5000u);
  try {
    read_resolved_file(checked, 4999);
    ADD_FAILURE() << "a file over the limit was read";
  } catch (const FileTooLarge& error) {
    EXPECT_EQ(std::string(error.what()),
              engine::file_error("Could not read", checked, larger_than_limit(4999)).what());
  }
}

// Only print-export.html lying directly in the local folder is accepted, and it comes back in
// canonical form; the same name elsewhere, another file, a link, a folder, a system file or a
// relative name is refused.
TEST(PrintablePage, IsTheOnlyFileTheSystemMayOpen) {
  testing::TempFolder home;
  const AppDirs dirs{home / "config", home / "data", home / "local", home / "web"};
  const auto page = home.write("local/print-export.html", "<html></html>");
  home.write("local/run.desktop", "[Desktop Entry]");
  home.write("data/print-export.html", "<html></html>");
  home.write("local/sub/print-export.html", "<html></html>");
  fs::create_symlink(home / "local/run.desktop", home / "local/link.html");

  EXPECT_EQ(require_printable_page(dirs, page.string()), fs::canonical(page));
  // '..' is resolved first, so this spelling names the page itself.
  EXPECT_EQ(require_printable_page(dirs, (home / "local/sub/../print-export.html").string()), fs::canonical(page));
  for (const auto& refused :
       {home / "local/run.desktop", home / "data/print-export.html", home / "local/sub/print-export.html",
        home / "local/link.html", home / "local", fs::path("/usr/bin/env"), fs::path("print-export.html")}) {
    EXPECT_THROW(require_printable_page(dirs, refused.string()), bridge::CommandError) << refused;
  }

  // A page replaced by a link to something else is not opened either.
  fs::remove(page);
  EXPECT_THROW(require_printable_page(dirs, page.string()), bridge::CommandError);  // not written yet
  // The page's name now belongs to a link to the desktop file, and the link is refused.
  fs::create_symlink(home / "local/run.desktop", page);
  EXPECT_THROW(require_printable_page(dirs, page.string()), bridge::CommandError);
}

// The refusal message quotes the raw path in single quotes; relative and empty paths are refused
// as well.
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
