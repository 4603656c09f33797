// Runs the real vorlith-cli spell against files on disk.
#include <gtest/gtest.h>
#include "cli/testing/run_cli.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Keeps only the exit code and stdout followed by stderr, so every check below searches both
// streams at once.
struct Result {
  int code;
  std::string out;
};

// Prefixes "spell" so each test passes only the operands and options; the string goes unquoted
// through the shell that popen starts, so a path with spaces would split into several arguments.
Result run(const std::string& arguments) {
  const auto run = vorlith::cli::testing::run_cli("spell " + arguments);
  return {run.code, run.output};
}

class SpellCli : public ::testing::Test {
 protected:
  // The folder name joins the process id and the test's name, so test processes running side by
  // side, and the tests of one process, never share files; TearDown removes it with everything
  // written there.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vorlith-spell-cli-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Binary mode writes the bytes unchanged, which the Latin-1 dictionary below relies on; the
  // returned full path is what the tests pass and then expect at the start of each report line.
  std::string write(const std::string& name, const std::string& content) {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }
  fs::path dir_;
};

TEST_F(SpellCli, ListsMisspeltWordsWithSuggestionsAndPlaces) {
  const auto file = write("story.txt", "The colour of the sea.\nShe recieve a lettr, don’t you know.\n");
  const auto result = run(file);
  EXPECT_EQ(result.code, 1) << result.out;
  EXPECT_NE(result.out.find(file + ":2:5: recieve -> receive"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find(file + ":2:15: lettr -> "), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find("colour"), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find("don"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("2 misspelt words (en_GB)"), std::string::npos) << result.out;
}

// "The " is four characters, so colour is reported at column 5; a count of one prints "word", not
// "words".
TEST_F(SpellCli, AmericanDictionary) {
  const auto file = write("story.txt", "The colour and the color.\n");
  const auto result = run(file + " --lang en_US");
  EXPECT_EQ(result.code, 1);
  EXPECT_NE(result.out.find(":1:5: colour -> color"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("1 misspelt word (en_US)"), std::string::npos) << result.out;
}

// Capitals, the ordinal "21st", an accented word and a number all pass, and a run that finds
// nothing exits 0.
TEST_F(SpellCli, CleanTextExitsZero) {
  const auto file = write("clean.txt", "Hello HELLO. A 21st birthday in a café, 42 times.\n");
  const auto result = run(file);
  EXPECT_EQ(result.code, 0) << result.out;
  EXPECT_NE(result.out.find("0 misspelt words"), std::string::npos);
}

TEST_F(SpellCli, MarkdownCodeIsNotChecked) {
  const auto file = write("notes.md", "# Title\n\nSome `xqzzy` code.\n\n```\nfoobarbaz qwrtp\n```\nA speling error.\n");
  const auto result = run(file);
  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(result.out.find("xqzzy"), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find("qwrtp"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find(":8:3: speling -> "), std::string::npos) << result.out;
}

// The notes list starts with null, so the string at index 1 is reported as scene 2; tags and the
// &amp; entity are not taken as words. The second inner list of stackNotes is reported as the
// stack of scene 2.
TEST_F(SpellCli, ProjectFileScenes) {
  const auto file = write("book.vlpf", R"({"version": 1, "planners": [{"name": "Draft", "notes": [null,
      "<p>The <b>wizzard</b> came &amp; went.</p>"], "stackNotes": [[], ["An apel."]]}]})");
  const auto result = run(file);
  EXPECT_EQ(result.code, 1) << result.out;
  EXPECT_NE(result.out.find("board \"Draft\", scene 2: wizzard -> wizard"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("board \"Draft\", stack of scene 2: apel -> "), std::string::npos) << result.out;
}

// The message names both the language and the .aff file that was looked for, and the exit code is
// 3.
TEST_F(SpellCli, MissingDictionaryIsAClearMessage) {
  const auto file = write("story.txt", "Hello.\n");
  const auto result = run(file + " --dict-dir " + (dir_ / "nowhere").string());
  EXPECT_EQ(result.code, 3);
  EXPECT_NE(result.out.find("no en_GB dictionary"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("en_GB.aff"), std::string::npos) << result.out;
}

// The only word in the dictionary is zorblax, yet "Zorblax" with a capital passes; "Zorblax
// zorblax " is 16 characters, so hello sits at column 17.
TEST_F(SpellCli, DictDirOption) {
  write("en_US.aff", "SET UTF-8\n");
  write("en_US.dic", "1\nzorblax\n");
  const auto file = write("story.txt", "Zorblax zorblax hello\n");
  const auto result = run(file + " --lang en_US --dict-dir " + dir_.string());
  EXPECT_EQ(result.code, 1);
  EXPECT_NE(result.out.find(":1:17: hello"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("1 misspelt word"), std::string::npos) << result.out;
}

TEST_F(SpellCli, AnyInstalledLanguageWithItsLettersAndWordCharacters) {
  // A French dictionary in a Latin-1 file: accented words and "-" joined words
  // are checked whole.
  std::string aff = "SET ISO8859-1\nWORDCHARS -\nTRY esianrtolcdugmp\xE9\n";
  std::string dic = "3\ncaf\xE9\npeut-\xEAtre\nna\xEFve\n";
  write("fr_FR.aff", aff);
  write("fr_FR.dic", dic);
  // Columns count each accented letter as one character: the 21 characters of "Café naïve
  // peut-être " put fiancèe at 22, and its 7 letters plus a space put cafe at 30.
  const auto file = write("histoire.txt", "Café naïve peut-être fiancèe cafe\n");
  const auto result = run(file + " --lang fr_FR --dict-dir " + dir_.string());
  EXPECT_EQ(result.code, 1);
  EXPECT_NE(result.out.find(":1:22: fiancèe"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find(":1:30: cafe -> café"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("2 misspelt words (fr_FR)"), std::string::npos) << result.out;
}

// Exit 2 for no file, an unknown language, a language that looks like a path, or an unknown
// option; exit 3 for a file that does not exist; exit 1 for a project file that is not JSON.
TEST_F(SpellCli, BadArguments) {
  EXPECT_EQ(run("").code, 2);
  EXPECT_EQ(run(write("a.txt", "x") + " --lang xx_NOWHERE").code, 2);
  EXPECT_EQ(run(write("c.txt", "x") + " --lang ../../etc/passwd").code, 2);
  EXPECT_EQ(run(write("b.txt", "x") + " --bogus").code, 2);
  EXPECT_EQ(run((dir_ / "missing.txt").string()).code, 3);
  EXPECT_EQ(run(write("bad.vlpf", "not json")).code, 1);
}

TEST_F(SpellCli, ProjectFilesAreReadAsTheApplicationReadsThem) {
  // The command parsed project files itself: files the engine refuses were
  // checked, and parser exceptions were printed raw.
  const struct {
    std::string content;
    const char* message;
  } cases[] = {
      {"not json", "Failed to open file. It may be corrupted"},
      {R"({"planners": [{"notes": ["wrold"]}]})", "Invalid .vlpf file.\n  `version` is missing"},
      {"{\"version\": 1, \"x\": " + std::string(5000, '[') + std::string(5000, ']') + "}", "Invalid .vlpf file."},
  };
  // Each case must exit 1 and print the file name before the engine's message, with no parse_error
  // text. The third case nests arrays 5000 deep.
  for (const auto& c : cases) {
    const auto result = run(write("story.vlpf", c.content));
    EXPECT_EQ(result.code, 1) << result.out;
    EXPECT_NE(result.out.find("story.vlpf: " + std::string(c.message)), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("parse_error"), std::string::npos) << result.out;
  }
}

// A link to an endless device must be refused with exit 3 before any of it is read.
TEST_F(SpellCli, OnlyRegularFilesAreRead) {
  fs::create_symlink("/dev/zero", dir_ / "zero.txt");  // used to read until killed
  const auto result = run((dir_ / "zero.txt").string());
  EXPECT_EQ(result.code, 3);
  EXPECT_NE(result.out.find("zero.txt': it is not a regular file"), std::string::npos) << result.out;
}

// Each "café " is 5 characters, so the 2000 copies fill columns 1 to 10000 and the next wrold
// starts at 10001; "wrold ok " adds 9, so the last is at 10010. Failure output is cut to 300
// characters.
TEST_F(SpellCli, ColumnsAreCountedInCharactersAcrossLongLines) {
  write("en_GB.aff", "SET UTF-8\n");
  write("en_GB.dic", "3\nhello\nok\ncaf\xC3\xA9\n");
  std::string line;
  for (int i = 0; i < 2000; ++i) line += "caf\xC3\xA9 ";
  const auto file = write("long.txt", "hello wrold\n" + line + "wrold ok wrold\n");
  const auto result = run(file + " --dict-dir " + dir_.string());
  EXPECT_NE(result.out.find(":1:7: wrold"), std::string::npos) << result.out.substr(0, 300);
  EXPECT_NE(result.out.find(":2:10001: wrold"), std::string::npos) << result.out.substr(0, 300);
  EXPECT_NE(result.out.find(":2:10010: wrold"), std::string::npos) << result.out.substr(0, 300);
  EXPECT_NE(result.out.find("3 misspelt words"), std::string::npos) << result.out;
}

}  // namespace
