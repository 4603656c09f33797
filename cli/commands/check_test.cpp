#include <gtest/gtest.h>
#include <sys/wait.h>

#include <unistd.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

const std::filesystem::path kFixtures = std::filesystem::path(VORLITH_SOURCE_DIR) / "engine/project/testdata";

struct CheckRun {
  int code;
  std::string out;
  std::string err;
};

CheckRun check(const std::string& args) {
  const auto err_file = std::filesystem::temp_directory_path() / ("vorlith-check-" + std::to_string(::getpid()));
  const std::string command = std::string(VORLITH_CLI) + " check " + args + " 2>" + err_file.string();
  CheckRun run{};
  FILE* pipe = ::popen(command.c_str(), "r");
  std::array<char, 4096> buffer{};
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.out.append(buffer.data(), n);
  const int status = ::pclose(pipe);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(err_file);
  run.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  std::filesystem::remove(err_file);
  return run;
}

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

TEST(CliCheck, ProblemsAreNamedOnStderrWithTheirExitCode) {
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
    EXPECT_TRUE(run.out.empty()) << run.out;
  }
}

}  // namespace
