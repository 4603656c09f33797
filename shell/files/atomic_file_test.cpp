/*
 * Tests write_file_atomically on real files: the content is replaced and its permissions kept, a
 * write that fails partway leaves the previous file, and a missing folder gives an error naming
 * it. files_in counts the folder's entries to show that no temporary file is left behind.
 */
#include "engine/common/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include "shell/testing/temp_folder.h"

namespace vorlith::files {
namespace {

namespace fs = std::filesystem;

std::size_t files_in(const fs::path& folder) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(AtomicWrite, ReplacesContentAndKeepsPermissions) {
  testing::TempFolder folder;
  const auto file = folder.write("story.vlpf", "old");
  ::chmod(file.c_str(), 0640);
  write_file_atomically(file, "new content");
  EXPECT_EQ(read_file(file), "new content");
  struct stat info {};
  ::stat(file.c_str(), &info);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(files_in(folder.path()), 1u);  // no temporary file left behind
}

// A real failure in the middle of writing: the process may not write files larger
// than 64 KiB, so the new content breaks off partway.
TEST(AtomicWrite, AWriteThatFailsMidwayLeavesThePreviousFileIntact) {
  testing::TempFolder folder;
  const std::string previous(10000, 'p');
  const auto file = folder.write("story.vlpf", previous);

  struct rlimit saved {};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  // With SIGXFSZ ignored, writing past the size limit fails with an error instead of the signal
  // ending the test process.
  auto* old_handler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // 64 KiB is above the 10000-byte previous file and far below the 1 MiB new content, so the new
  // write breaks off partway.
  small.rlim_cur = 64 * 1024;
  ::setrlimit(RLIMIT_FSIZE, &small);
  std::string error;
  try {
    write_file_atomically(file, std::string(1 << 20, 'n'));
  } catch (const std::runtime_error& e) {
    error = e.what();
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);

  EXPECT_NE(error.find("Could not write"), std::string::npos) << error;
  EXPECT_EQ(read_file(file), previous);
  EXPECT_EQ(files_in(folder.path()), 1u);
}

TEST(AtomicWrite, MissingFolderIsAClearError) {
  testing::TempFolder folder;
  try {
    write_file_atomically(folder / "no/such/folder/story.vlpf", "x");
    // Reaching this line means no exception was thrown, which fails the test.
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("no/such/folder"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace vorlith::files
