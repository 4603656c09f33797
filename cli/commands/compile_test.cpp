/*
 * Drives the compile command on the harbour fixture and inspects both the messages and the files
 * written. Each test gets a fresh directory named after the process in SetUp, and TearDown removes
 * it. One test writes every format and checks the output's opening bytes, one checks that the
 * title, structure and watermark options change the text, and one runs failing cases and requires
 * that none of them leaves an output file.
 */
#include <gtest/gtest.h>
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

const std::filesystem::path kHarbour =
    std::filesystem::path(VORLITH_SOURCE_DIR) / "engine/export/testdata/harbour.vlpf";

using CompileCliRun = vorlith::cli::testing::CliRun;
using vorlith::cli::testing::run_cli;

// The file is opened in binary mode so that docx and epub bytes come back unchanged.
std::string slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class CliCompile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("vorlith-cli-compile-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(CliCompile, WritesEachFormat) {
  for (const char* format : {"docx", "epub", "txt"}) {
    const auto out = dir_ / (std::string("book.") + format);
    const auto run = run_cli("compile " + kHarbour.string() + " --format " + format + " -o " + out.string());
    EXPECT_EQ(run.code, 0) << run.err;
    // The same chapter and beat counts are expected for every format, since they describe the
    // board rather than the output.
    EXPECT_NE(run.out.find("3 chapters, 6 beats"), std::string::npos) << run.out;
    const std::string bytes = slurp(out);
    if (std::string(format) == "txt") {
      // rfind with position 0 only matches at the start, so this checks that the text file begins
      // with the title and the author line.
      EXPECT_EQ(bytes.rfind("THE HARBOUR\nby Ada Quill\n", 0), 0u) << bytes;
    } else {
      // docx and epub are both ZIP containers, and every ZIP file begins with "PK".
      EXPECT_EQ(bytes.substr(0, 2), "PK") << format;
    }
  }
}

TEST_F(CliCompile, OptionsReachTheEngine) {
  const auto out = dir_ / "draft.txt";
  // The single quotes keep the board name and the title with their spaces as single arguments.
  const auto run = run_cli("compile " + kHarbour.string() + " --board 'The Harbour' --format txt --structure board" +
                           " --title 'Salt Roads' --watermark-name Jo -o " + out.string());
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string text = slurp(out);
  // The notice carries the reader's name in capitals and comes before the title, which --title
  // replaced; with --structure board there are no "Chapter One" headings.
  EXPECT_EQ(text.rfind("DRAFT COPY FOR JO. NOT FOR DISTRIBUTION.\n\nSALT ROADS\n", 0), 0u) << text;
  EXPECT_EQ(text.find("Chapter One"), std::string::npos);
}

TEST_F(CliCompile, RefusesWithClearMessagesAndWritesNothing) {
  const auto out = dir_ / "none.docx";
  // Every case targets the same output path, so the final check covers all of them, including the
  // failures that come after the project has been read.
  const struct {
    std::string args;
    int code;
    const char* message;
  } cases[] = {
      {"compile " + kHarbour.string() + " --format pdf -o " + out.string(), 2, "Unknown manuscript format 'pdf'"},
      {"compile " + kHarbour.string() + " -o " + out.string(), 2, "--format and -o are required"},
      {"compile " + kHarbour.string() + " --board Nope --format docx -o " + out.string(), 1, "no board named 'Nope'"},
      {"compile " + (dir_ / "missing.vlpf").string() + " --format docx -o " + out.string(), 3, "missing.vlpf"},
      {"compile " + kHarbour.string() + " --format epub --cover " + kHarbour.string() + " -o " + out.string(), 1,
       "JPEG or PNG"},
      {"compile " + kHarbour.string() + " --format txt -o " + (dir_ / "no/such/dir/x.txt").string(), 3, "x.txt"},
  };
  for (const auto& c : cases) {
    const auto run = run_cli(c.args);
    EXPECT_EQ(run.code, c.code) << c.args << "\n" << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  // This includes the case with a directory that does not exist, where the failure happens at the
  // moment of writing.
  EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
