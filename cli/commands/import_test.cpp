/*
 * Runs the import command on a Markdown file written at run time, an OPML fixture and Scrivener
 * packages, then reads the resulting project as JSON to check its version, first board name and
 * texts. Each test works in its own directory, which TearDown removes. The failure cases cover
 * text without headings, a file that is not UTF-8, an OPML outline nested too deeply, an empty
 * package, a missing input file and a missing -o, and after every one of them no output file may
 * exist.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include "cli/testing/run_cli.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

using vorlith::cli::testing::CliRun;
using vorlith::cli::testing::run_cli;

nlohmann::json read_json(const fs::path& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in);
}

class CliImport : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vorlith-cli-import-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(CliImport, ImportsEachKindIntoAProjectFile) {
  const std::string testdata = std::string(VORLITH_SOURCE_DIR) + "/engine/import/testdata";
  std::ofstream(dir_ / "my_story.md") << "# One\n## a\nText\n";
  struct Case {
    std::string input;
    std::string first_board;
  };
  // The expected board names show that the Markdown board is named after the file (my_story
  // becomes "my story"), the OPML board after its title, and the package's main board is
  // "Manuscript".
  const Case cases[] = {{(dir_ / "my_story.md").string(), "my story"},
                        {testdata + "/document-mode.opml", "The \"Long\" Night"},
                        {testdata + "/Novel.scriv", "Manuscript"}};
  for (const auto& c : cases) {
    const fs::path out = dir_ / "out.vlpf";
    // The paths are quoted so that a temporary directory with spaces still passes as one argument.
    const CliRun run = run_cli("import '" + c.input + "' -o '" + out.string() + "'");
    ASSERT_EQ(run.code, 0) << run.output;
    const auto project = read_json(out);
    EXPECT_EQ(project["version"], 1);
    EXPECT_EQ(project["planners"][0]["name"], c.first_board) << c.input;
  }
}

// An older package imports with its texts, and the tool names what it left out.
TEST_F(CliImport, AnOlderScrivenerPackageImportsWithItsTextAndSaysWhatWasLeftOut) {
  const std::string package = std::string(VORLITH_SOURCE_DIR) + "/engine/import/testdata/Harbour-v2.scriv";
  const fs::path out = dir_ / "harbour.vlpf";
  const CliRun run = run_cli("import '" + package + "' -o '" + out.string() + "'");
  ASSERT_EQ(run.code, 0) << run.output;
  // The whole left-out line is compared: totals first, then each skipped group with its document
  // and word count.
  EXPECT_NE(run.out.find("2 documents, 8 words will not be imported: Research (1 document, 4 words), "
                         "Trash (1 document, 4 words).\n"),
            std::string::npos)
      << run.out;
  const auto board = read_json(out)["planners"][0];
  // The plain text of the second document arrives wrapped in a paragraph, while the stacked text
  // keeps its bold markup as strong.
  EXPECT_EQ(board["notes"][1], "<p>The end.</p>");
  EXPECT_EQ(board["stackNotes"][0][0], "<p>The boats came <strong>home</strong>.</p>");
}

TEST_F(CliImport, FailuresSayWhyAndWriteNothing) {
  std::ofstream(dir_ / "plain.md") << "no headings\n";
  std::ofstream(dir_ / "latin1.md", std::ios::binary) << "# Chapitre\n\n## Sc\xE8ne\n";
  // The 200-level outline comes from the fuzz corpus and must be refused as "nested too deeply".
  fs::copy_file(fs::path(VORLITH_SOURCE_DIR) / "fuzz/corpus/opml/nested-200.opml", dir_ / "deep.opml");
  fs::create_directories(dir_ / "Empty.scriv");
  const fs::path out = dir_ / "out.vlpf";
  struct Case {
    std::string arguments;
    int code;
    std::string message;
  };
  const Case cases[] = {
      {"import '" + (dir_ / "plain.md").string() + "' -o '" + out.string() + "'", 1, "No headings found."},
      {"import '" + (dir_ / "Empty.scriv").string() + "' -o '" + out.string() + "'", 1, "no .scrivx file found"},
      {"import '" + (dir_ / "missing.md").string() + "' -o '" + out.string() + "'", 3, "missing.md': No such file"},
      {"import '" + (dir_ / "plain.md").string() + "'", 2, "Usage"},
      {"import '" + (dir_ / "latin1.md").string() + "' -o '" + out.string() + "'", 1,
       "latin1.md: The file is not UTF-8 text (line 3, column 6)"},
      {"import '" + (dir_ / "deep.opml").string() + "' -o '" + out.string() + "'", 1, "nested too deeply"},
  };
  for (const auto& c : cases) {
    const CliRun run = run_cli(c.arguments);
    EXPECT_EQ(run.code, c.code) << c.arguments;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    // This is checked after each case, so a failure that wrote a partial file is caught at the
    // case that wrote it.
    EXPECT_FALSE(fs::exists(out));
  }
}

}  // namespace
