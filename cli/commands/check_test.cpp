/*
 * Runs the check command through run_cli and checks its exit code, stdout and stderr against
 * fixture projects and files written at run time. A valid file must give a summary with counts and
 * an empty stderr. Files that are too deep, or that are not regular files, must be refused with a
 * named cause instead of being read. Content problems must give exit 1, unreadable files exit 3
 * and bad arguments exit 2, each with its message on stderr and nothing on stdout.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <unistd.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "cli/testing/run_cli.h"

namespace {

// Fixtures are read from the source tree through the VORLITH_SOURCE_DIR definition, so the tests
// do not depend on the working directory.
const std::filesystem::path kFixtures = std::filesystem::path(VORLITH_SOURCE_DIR) / "engine/project/testdata";

using CheckRun = vorlith::cli::testing::CliRun;

// Every call prefixes "check ", so an empty argument string runs the command with no file at all.
CheckRun check(const std::string& args) { return vorlith::cli::testing::run_cli("check " + args); }

TEST(CliCheck, AValidFileIsSummarised) {
  const CheckRun run = check((kFixtures / "short-lists.vlpf").string());
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("valid project file"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("boards:           2\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("slots:            8\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("scenes with text: 3\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("words:            1\n"), std::string::npos) << run.out;  // slot 1 is research
  EXPECT_TRUE(run.err.empty()) << run.err;
}

// A project nested far deeper than any real one, and a FIFO named like a project:
// the first crashed every command (SIGSEGV), the second made it wait forever.
TEST(CliCheck, HostileFilesAreRefusedNotFollowed) {
  // The process id in the name keeps test runs that happen at the same time from sharing one
  // directory.
  const auto dir = std::filesystem::temp_directory_path() / ("vorlith-cli-check-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The brackets are balanced and the object is otherwise well formed, so depth is the only fault;
  // 100000 levels is far beyond the 512-level limit named in the expected message.
  std::ofstream(dir / "deep.vlpf") << "{\"version\": 1, \"x\": " << std::string(100000, '[') << std::string(100000, ']')
                                   << "}";
  // With no writer on the other end, opening a FIFO for reading would block; the expected result
  // is exit 3 with "not a regular file" instead of a hang.
  ASSERT_EQ(::mkfifo((dir / "fifo.vlpf").c_str(), 0600), 0);
  // A device behind a name that ends in .vlpf yields endless bytes; it must be refused with exit 3
  // like the FIFO.
  std::filesystem::create_symlink("/dev/zero", dir / "zero.vlpf");
  const struct {
    const char* file;
    int code;
    const char* message;
  } cases[] = {
      {"deep.vlpf", 1, "Invalid .vlpf file.\n  nested deeper than 512 levels"},
      {"fifo.vlpf", 3, "fifo.vlpf': it is not a regular file"},
      {"zero.vlpf", 3, "zero.vlpf': it is not a regular file"},
  };
  for (const auto& c : cases) {
    const CheckRun run = check((dir / c.file).string());
    EXPECT_EQ(run.code, c.code) << c.file << ": " << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  // An ASSERT failure above returns from the test early and leaves this directory behind.
  std::filesystem::remove_all(dir);
}

// The words are counted as the planner counts them: a paragraph ends a word.
TEST(CliCheck, CountsWordsByThePlannersRule) {
  const auto file = std::filesystem::temp_directory_path() / ("vorlith-check-words-" + std::to_string(::getpid()) + ".vlpf");
  // One slot with one note that holds two paragraphs; "one" and "two" touch across the tags with
  // no space between them, so the expected count of 2 shows that the paragraph break alone
  // separates them.
  std::ofstream(file) << R"({"version": 1, "planners": [{"id": "a", "slotIds": [-1],
    "notes": ["<p>one</p><p>two</p>"]}]})";
  const CheckRun run = check(file.string());
  // The file is removed before the checks, so a failed expectation does not leave it behind.
  std::filesystem::remove(file);
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("words:            2\n"), std::string::npos) << run.out;
}

TEST(CliCheck, ProblemsAreNamedOnStderrWithTheirExitCode) {
  // Content errors expect exit 1, a missing file exit 3, and a wrong number of files (none or two)
  // exit 2 with the usage text.
  const struct {
    std::string args;
    int code;
    const char* message;
  } cases[] = {
      {(kFixtures / "version-zero.vlpf").string(), 1, "Invalid .vlpf file.\n  `version` is 0"},
      {(kFixtures / "corrupt.vlpf").string(), 1, "Failed to open file. It may be corrupted"},
      {(kFixtures / "no-such.vlpf").string(), 3, "no-such.vlpf"},
      {"", 2, "Usage: vorlith-cli check FILE.vlpf"},
      {"a.vlpf b.vlpf", 2, "Usage"},
  };
  for (const auto& c : cases) {
    const CheckRun run = check(c.args);
    EXPECT_EQ(run.code, c.code) << c.args;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.args << ": " << run.err;
    // stdout must stay empty, so no part of a summary may be printed before the failure is found.
    EXPECT_TRUE(run.out.empty()) << run.out;
  }
}

}  // namespace
