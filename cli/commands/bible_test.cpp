/*
 * Runs the bible subcommand end to end through run_cli against a fixture project, inside a
 * temporary directory that the fixture creates for each test and removes afterwards. One test
 * writes a Markdown ZIP and a page filtered by section and character, then checks the summary line
 * and what each file contains. The other passes a bad format, an unknown section, a missing -o and
 * a missing input. It checks each exit code and message, and that none of them leaves an output
 * file.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "cli/testing/run_cli.h"

namespace {

using vorlith::cli::testing::run_cli;

const std::filesystem::path kBible = std::filesystem::path(VORLITH_SOURCE_DIR) / "engine/export/testdata/bible.vlpf";

std::string slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class CliBible : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel test processes out of each other's directory.
    dir_ = std::filesystem::temp_directory_path() / ("vorlith-cli-bible-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(CliBible, WritesTheMarkdownFilesAndThePrintablePage) {
  const auto zip = dir_ / "bible.zip";
  const auto md = run_cli("bible " + kBible.string() + " --format md -o " + zip.string());
  ASSERT_EQ(md.code, 0) << md.output;
  EXPECT_EQ(md.out, "Wrote " + zip.string() + " (10 sections)\n");
  const std::string archive = slurp(zip);
  // A ZIP archive starts with a local file header signature "PK\x03\x04", and rfind at position 0
  // tests for that prefix only.
  EXPECT_EQ(archive.rfind("PK\x03\x04", 0), 0u);
  // Entry names are stored uncompressed in the ZIP headers, so a plain search of the archive bytes
  // finds them.
  for (const char* entry : {"00-overview.md", "03-characters/ann.md", "03-characters/ann-2.md", "09-notes.md"}) {
    EXPECT_NE(archive.find(entry), std::string::npos) << entry;
  }

  const auto page = dir_ / "bible.html";
  const auto html = run_cli("bible " + kBible.string() + " --format html --sections overview,characters" +
                            " --characters \"Ann, Zed\" -o " + page.string());
  ASSERT_EQ(html.code, 0) << html.output;
  EXPECT_EQ(html.out, "Wrote " + page.string() + " (2 sections)\n");
  const std::string text = slurp(page);
  EXPECT_NE(text.find("<h3>Ann</h3>"), std::string::npos);
  EXPECT_NE(text.find("<h3>Zed</h3>"), std::string::npos);
  // Bo is left out by --characters, and the scene outline is absent because only the overview and
  // characters sections were asked for.
  EXPECT_EQ(text.find("<h3>Bo</h3>"), std::string::npos);
  EXPECT_EQ(text.find("Scene Outline"), std::string::npos);
}

TEST_F(CliBible, RefusesBadArgumentsAndWritesNothing) {
  const auto out = dir_ / "never.zip";
  const struct {
    std::string args;
    int code;
    const char* message;
  } cases[] = {
      {kBible.string() + " --format pdf -o " + out.string(), 2, "Unknown story bible format 'pdf'"},
      {kBible.string() + " --format md --sections overview,appendix -o " + out.string(), 2,
       "Unknown story bible section 'appendix'"},
      {kBible.string() + " --format md", 2, "-o are required"},
      {(dir_ / "missing.vlpf").string() + " --format md -o " + out.string(), 3, "missing.vlpf"},
  };
  for (const auto& c : cases) {
    const auto run = run_cli("bible " + c.args);
    EXPECT_EQ(run.code, c.code) << c.args << "\n" << run.output;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  // Checked once after every case, so no failing run may leave the output file behind.
  EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
