/*
 * Checks the export command by running the built binary. The first test goes through std::system
 * with stdout discarded and stderr captured to a file, covering the text, OPML and SVG outputs and
 * an unknown format that must exit 2 without writing anything. The second goes through run_cli for
 * the SVG pictures and the printable pages, each recognised by a fragment of its output, and
 * expects each to report one board even with --all-boards.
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

const std::filesystem::path kActs = std::filesystem::path(VORLITH_SOURCE_DIR) / "engine/export/testdata/acts.vlpf";

// The shell redirects stderr to a temporary file that is read back into err and then deleted; the
// process id in its name keeps parallel runs apart.
int run_export_cli(const std::string& args, std::string& err) {
  const auto err_file = std::filesystem::temp_directory_path() / ("vorlith-export-" + std::to_string(::getpid()));
  const int status =
      std::system((std::string(VORLITH_CLI) + " export " + args + " >/dev/null 2>" + err_file.string()).c_str());
  std::ifstream in(err_file);
  err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  std::filesystem::remove(err_file);
  // A child killed by a signal has no exit status, so -1 is returned, which fails every exit-code
  // check.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(CliExport, WritesTheOutlinesWithTheScopeSwitch) {
  const auto dir = std::filesystem::temp_directory_path() / ("vorlith-cli-export-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string err;
  ASSERT_EQ(run_export_cli(kActs.string() + " --format txt -o " + (dir / "a.txt").string(), err), 0) << err;
  // A starts-with check on the outline's heading; the text after the dot is not compared.
  EXPECT_EQ(slurp(dir / "a.txt").rfind("ACTS & SCENES!\nStory Arc Export · ", 0), 0u);
  ASSERT_EQ(run_export_cli(kActs.string() + " --format opml --all-boards -o " + (dir / "a.opml").string(), err), 0)
      << err;
  // The second thread only appears because --all-boards was given.
  EXPECT_NE(slurp(dir / "a.opml").find("<outline text=\"Thread 2\""), std::string::npos);
  ASSERT_EQ(run_export_cli(kActs.string() + " --format svg -o " + (dir / "a.svg").string(), err), 0) << err;
  EXPECT_NE(slurp(dir / "a.svg").find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
  EXPECT_EQ(run_export_cli(kActs.string() + " --format pdf -o " + (dir / "b").string(), err), 2);
  EXPECT_NE(err.find("Unknown export format 'pdf'"), std::string::npos) << err;
  // The failed export must not leave even an empty file behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "b"));
  std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

using vorlith::cli::testing::run_cli;

TEST(CliExport, WritesThePicturesAndPrintablePages) {
  const auto dir = std::filesystem::temp_directory_path() / ("vorlith-cli-print-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The A4 and A3 pictures differ by their SVG width, and each printable page is recognised by its
  // @page size and margin rule.
  const std::pair<const char*, const char*> cases[] = {
      {"img-a4", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1123\""},
      {"img-a3", "width=\"1587\""},
      {"pdf-data", "@page{size:A4 portrait;margin:18mm}"},
      {"pdf-a4-visual", "@page{size:A4 landscape;margin:0}"},
      {"pdf-a3-visual", "@page{size:A3 landscape;margin:0}"}};
  for (const auto& [format, expected] : cases) {
    const auto out = dir / format;
    const auto run = run_cli("export " + kActs.string() + " --format " + format + " --all-boards -o " + out.string());
    ASSERT_EQ(run.code, 0) << format << ": " << run.output;
    // Even with --all-boards every case expects one board, because these formats always show the
    // active board.
    EXPECT_EQ(run.out, "Wrote " + out.string() + " (1 board)\n");
    EXPECT_NE(slurp(out).find(expected), std::string::npos) << format;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
