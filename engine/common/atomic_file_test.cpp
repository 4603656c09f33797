/*
 * Checks read_file, write_file_atomically and AtomicFileWriter against real files in a scratch
 * folder per test. The folder is named from the process id and the test name, so parallel runs and
 * reruns never share one, and it is removed before and after each test. Tests create files through
 * file() and compare the folder's contents through names(), whose sorting keeps directory order
 * out of every result.
 */
#include "engine/common/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "engine/common/error.h"

namespace vorlith::files {
namespace {

namespace fs = std::filesystem;

class AtomicFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vorlith-atomic-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Binary mode, so the bytes on disk are exactly those given.
  fs::path file(const std::string& name, const std::string& content) {
    std::ofstream(dir_ / name, std::ios::binary) << content;
    return dir_ / name;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(dir_)) out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  fs::path dir_;
};

// Returns the error read_file throws. If it throws nothing, the test is failed and an InvalidInput
// error comes back, so the caller's check for FileAccess fails as well.
engine::EngineError read_failure(const fs::path& path, std::size_t cap = kMaxInputBytes) {
  try {
    read_file(path, cap);
  } catch (const engine::EngineError& error) {
    return error;
  }
  ADD_FAILURE() << path << " was read";
  return engine::EngineError(engine::ErrorKind::InvalidInput, "");
}

TEST_F(AtomicFile, ReadingRefusesWhatIsNotARegularFileOrTooLarge) {
  const fs::path fifo = dir_ / "story.vlpf";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A link to a device: read_file follows it and refuses the device.
  fs::create_symlink("/dev/zero", dir_ / "zero.txt");
  fs::create_directory(dir_ / "folder.vlpf");
  const fs::path big = file("big.txt", std::string(5000, 'x'));
  const struct {
    fs::path path;
    std::size_t cap;
    const char* cause;
  } cases[] = {
      {fifo, kMaxInputBytes, "it is not a regular file"},  // used to wait for a writer forever
      {dir_ / "zero.txt", kMaxInputBytes, "it is not a regular file"},  // used to read until killed
      {dir_ / "folder.vlpf", kMaxInputBytes, "Is a directory"},
      {dir_ / "missing.vlpf", kMaxInputBytes, "No such file or directory"},
      {big, 4096, "it is larger than"},
  };
  // Each refusal must be a FileAccess error naming the path as given and the expected cause; for
  // the folder that cause is the system's own wording.
  for (const auto& c : cases) {
    const auto error = read_failure(c.path, c.cap);
    EXPECT_EQ(error.kind(), engine::ErrorKind::FileAccess);
    EXPECT_NE(std::string(error.what()).find(c.path.string()), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find(c.cause), std::string::npos) << error.what();
  }
  // Reading the same 5000-byte file with a limit of 5000 succeeds: a file exactly at the limit
  // passes, and only a larger one is refused.
  EXPECT_EQ(read_file(big, 5000).size(), 5000u);
}

TEST_F(AtomicFile, SavingThroughALinkKeepsTheLinkAndUpdatesItsTarget) {
  fs::create_directory(dir_ / "real");
  const fs::path real = file("real/story.vlpf", "old");
  // chain.vlpf holds an absolute path to story.vlpf, which in turn holds a path relative to its
  // own folder.
  fs::create_symlink("real/story.vlpf", dir_ / "story.vlpf");
  fs::create_symlink(dir_ / "story.vlpf", dir_ / "chain.vlpf");
  write_file_atomically(dir_ / "chain.vlpf", "new");
  EXPECT_TRUE(fs::is_symlink(dir_ / "story.vlpf"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "chain.vlpf"));
  EXPECT_EQ(read_file(real), "new");
  EXPECT_EQ(names(), (std::vector<std::string>{"chain.vlpf", "real", "story.vlpf"}));
  EXPECT_EQ(fs::directory_iterator(dir_ / "real")->path().filename(), "story.vlpf");
}

TEST_F(AtomicFile, AbandonedTemporariesOfTheSameTargetGoOnTheNextSave) {
  file("story.vlpf", "old");
  file(".story.vlpf.tmp-a1B2c3", std::string(1000, 'x'));   // a killed save's leftover
  file(".story.vlpf.tmp-Zz9Yy8", std::string(1000, 'y'));
  file(".other.vlpf.tmp-a1B2c3", "another file's");          // not this target's
  // Seven characters after the dash, not the six of a temporary's name, so it stays.
  file(".story.vlpf.tmp-seven77", "not a temporary's name");
  const fs::path live = file(".story.vlpf.tmp-LIVE01", "being written");
  const int held = ::open(live.c_str(), O_RDONLY);
  // Locked through a separate descriptor, so this temporary counts as another writer's and the
  // save must leave it.
  ASSERT_EQ(::flock(held, LOCK_EX), 0);  // a writer still at work
  write_file_atomically(dir_ / "story.vlpf", "new");
  ::close(held);
  EXPECT_EQ(names(), (std::vector<std::string>{".other.vlpf.tmp-a1B2c3", ".story.vlpf.tmp-LIVE01",
                                                ".story.vlpf.tmp-seven77", "story.vlpf"}));
  EXPECT_EQ(read_file(dir_ / "story.vlpf"), "new");
}

TEST_F(AtomicFile, AWriterThatIsNotCommittedLeavesTheTargetAndNoTemporary) {
  file("story.vlpf", "old");
  {
    // Destroyed at the closing brace without commit(), after writing part of a content.
    AtomicFileWriter writer(dir_ / "story.vlpf");
    writer.write("half");
  }
  EXPECT_EQ(names(), std::vector<std::string>{"story.vlpf"});
  EXPECT_EQ(read_file(dir_ / "story.vlpf"), "old");
}

}  // namespace
}  // namespace vorlith::files
