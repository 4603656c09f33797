/*
 * Exercises read_project and read_project_file through fixtures under VORLITH_PROJECT_TESTDATA and
 * inline text, checking the defaults a sparse file is completed with, how lists are fitted to the
 * slot count, version and corruption rules, refusal of deep nesting, files that are missing, not
 * regular or rewritten while read, the filter on scene version keys, and how escapes and number
 * kinds survive.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <regex>
#include <thread>

#include "engine/project/json_text.h"
#include "engine/project/project_file.h"

namespace vorlith::engine::project {
namespace {

// The fixture directory is given to the build as a macro.
const std::filesystem::path kTestdata = VORLITH_PROJECT_TESTDATA;

Json read_fixture(const char* name) { return read_project_file(kTestdata / name); }

// Returns the error that reading the text throws; if none is thrown it records a test failure and
// returns an Unreadable error with empty detail so the caller's checks still run.
ProjectFileError read_error(std::string_view text) {
  try {
    read_project(text);
  } catch (const ProjectFileError& error) {
    return error;
  }
  ADD_FAILURE() << "read without an error: " << text;
  return ProjectFileError(ProjectFileError::Problem::Unreadable, "");
}

TEST(ReadProject, MinimalFileIsCompletedWithEveryDefault) {
  const Json project = read_fixture("minimal.vlpf");
  ASSERT_EQ(project["planners"].size(), 1u);
  const Json& board = project["planners"][0];
  EXPECT_EQ(board["name"], "Board");  // "My Story" is read as "Board"
  EXPECT_EQ(project["activeId"], "b-1");
  // Slot ids are kept as stored, negatives and nulls included.
  EXPECT_EQ(board["slotIds"], Json::parse("[-1, null, 5]"));
  for (const char* key : {"notes", "titles", "statuses", "slotStacks", "stackTitles", "stackNotes", "stackStatuses"}) {
    // Per-slot lists are filled with null to the three slots of the board.
    EXPECT_EQ(board[key], Json::parse("[null, null, null]")) << key;
  }
  for (const char* key : {"beatDescs", "sceneColors", "chapterTitles", "slotLocations", "stackLocations", "actLabels",
                          "plannerNotes", "slotPhotos", "stackPhotos", "targetWordCount", "writingStyle"}) {
    // Optional per-slot lists and settings absent from the file stay null.
    EXPECT_TRUE(board[key].is_null()) << key;
  }
  EXPECT_EQ(board["slotModes"], Json::parse(R"(["writing", "writing", "writing"])"));
  EXPECT_EQ(board["actMarkers"], Json::parse("[1, 2]"));
  EXPECT_EQ(board["actZones"], Json::parse(R"(["Act 1", "Act 2", "Act 3"])"));
  EXPECT_EQ(board["stickyNotes"], Json::array());
  EXPECT_EQ(board["chapterColorMap"], Json::object());

  for (const char* key : {"charProfiles", "charNotes", "charColors", "charPhotos", "locationProfiles", "chapterActMap",
                          "beatSnapshots"}) {
    EXPECT_EQ(project[key], Json::object()) << key;
  }
  for (const char* key : {"storyQuestions", "plantPayoffs", "knowledgeItems", "extraChars", "extraLocations",
                          "storyDateZones", "customTemplates", "snapshots", "trackOrder"}) {
    EXPECT_EQ(project[key], Json::array()) << key;
  }
  EXPECT_EQ(project["cmmState"], Json::parse(R"({"groups": [], "links": []})"));
  EXPECT_EQ(project["charRelTree"],
            Json::parse(R"({"relationships": [], "charTitles": {}, "nodePositions": {}, "clusters": []})"));
  EXPECT_FALSE(project.contains("collaborator"));
}

TEST(ReadProject, ShortAndOverlongListsAreFittedToTheSlotCount) {
  const Json project = read_fixture("short-lists.vlpf");
  EXPECT_EQ(project["activeId"], "b-2");
  const Json& board = project["planners"][1];
  // A title on the seventh slot extends the board rather than being dropped.
  ASSERT_EQ(board["slotIds"].size(), 7u);
  // The slot made for the seventh title has a null id.
  EXPECT_EQ(board["slotIds"][6], nullptr);
  EXPECT_EQ(board["titles"][6], "Seventh keeps its slot");
  EXPECT_EQ(board["notes"], Json::parse(R"(["<p>One two</p>", "three", null, null, null, null, null])"));
  EXPECT_EQ(board["slotModes"][0], "research");
  EXPECT_EQ(board["slotModes"][1], "writing");
  EXPECT_EQ(board["slotModes"].size(), 7u);
  EXPECT_EQ(board["slotWordCounts"], Json::parse("[null, 3, null, null, null, null, null]"));
  EXPECT_EQ(board["slotDateValues"].size(), 7u);  // date lists are cut to the slot count
  EXPECT_EQ(board["writingStyle"], nullptr);

  // Stacks: an empty stack is null; every stack list is as long as its stack.
  EXPECT_EQ(board["slotStacks"][0], Json::parse("[-1, -2]"));
  // The second slot has no stack, so its entry is null.
  EXPECT_EQ(board["slotStacks"][1], nullptr);
  EXPECT_EQ(board["stackNotes"][0], Json::parse(R"(["under one", null])"));
  EXPECT_EQ(board["stackModes"][0], Json::parse(R"(["research", null])"));
  EXPECT_EQ(board["stackPhotos"][0].size(), 2u);

  // The top-level photos are the active board's; the act-tag copies are not read.
  EXPECT_EQ(board["slotPhotos"][0]["dataUrl"], "data:top");
  EXPECT_EQ(board["slotPhotos"].size(), 7u);
  EXPECT_FALSE(project.contains("slotActTags"));
  // Top-level photos go only to the active board; the other board's list stays null.
  EXPECT_EQ(project["planners"][0]["slotPhotos"], nullptr);

  // Chapters without a colour take the first palette colours no chapter uses yet.
  EXPECT_EQ(board["chapterColorMap"], Json::parse(R"({"A": "#0ea5e9", "B": "#6366f1", "C": "#10b981"})"));
}

TEST(ReadProject, ChaptersBeyondThePaletteWrapAroundByPosition) {
  Json board = {{"id", "b"}, {"slotIds", Json::array()}, {"chapterOrder", Json::array()}};
  // Ten chapters against the nine palette entries, none with a stored colour.
  for (int i = 0; i < 10; ++i) board["chapterOrder"].push_back("Ch " + std::to_string(i));
  // Built inline and dumped, so the text goes through the whole parse and normalisation path.
  const Json project = read_project(Json{{"version", 1}, {"planners", {board}}}.dump());
  const Json& colors = project["planners"][0]["chapterColorMap"];
  // The ninth chapter takes the last entry, index 8.
  EXPECT_EQ(colors["Ch 8"], "#000000");
  EXPECT_EQ(colors["Ch 9"], "#6366f1");  // all nine used: palette[9 mod 9]
}

TEST(ReadProject, EmptyPlannersGiveOneNewBoard) {
  const Json project = read_fixture("empty-planners.vlpf");
  ASSERT_EQ(project["planners"].size(), 1u);
  const Json& board = project["planners"][0];
  EXPECT_EQ(board["name"], "Board");
  EXPECT_EQ(board["slotIds"].size(), 3u);
  EXPECT_EQ(board["chapterTitles"], Json::parse(R"(["Track 1", null, null])"));
  // Version-4 UUID form: version digit 4 and a variant digit from 8 to b.
  EXPECT_TRUE(std::regex_match(board["id"].get<std::string>(),
                               std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
  EXPECT_EQ(project["activeId"], board["id"]);
}

TEST(ReadProject, OldPaletteCharacterColoursTakeTheHashColour) {
  const Json colors = read_fixture("old-palette.vlpf")["charColors"];
  EXPECT_EQ(colors["Anna"], "#8898aa");
  // A colour outside the first palette is kept as it is.
  EXPECT_EQ(colors["Bob"], "#123456");
  EXPECT_NE(colors["Cy"], "#6366f1");
}

TEST(ReadProject, AFileWithoutAUsableVersionIsNotAProject) {
  EXPECT_THROW(read_fixture("version-zero.vlpf"), ProjectFileError);
  // Each of these is missing or falsy, so none is a usable version.
  for (const char* text : {R"({"planners": []})", R"({"version": 0})", R"({"version": false})", R"({"version": null})",
                           R"({"version": ""})", R"({"version": 0.0})"}) {
    const auto error = read_error(text);
    EXPECT_EQ(error.problem(), ProjectFileError::Problem::NotAProject) << text;
    EXPECT_STREQ(error.what(), "Invalid .vlpf file.") << text;
  }
  // Any truthy version is accepted, a string "1" and true included.
  for (const char* text : {R"({"version": 1})", R"({"version": 2})", R"({"version": "1"})", R"({"version": true})"}) {
    EXPECT_NO_THROW(read_project(text)) << text;
  }
}

TEST(ReadProject, CorruptTextIsUnreadable) {
  // The name holds a byte sequence that is not valid UTF-8 and is refused by the parser's UTF-8
  // check.
  const std::string invalid_utf8 = "{\"version\": 1, \"planners\": [{\"name\": \"\xC3\x28\"}]}";
  // Truncated text, invalid UTF-8, empty text, a list root, a string root, trailing text and a
  // trailing comma.
  for (const std::string& text :
       {std::string("{\"version\": 1, \"planners\": [{\"id\": \"b-1\", \"notes\": [\"<p>cut off"), invalid_utf8,
        std::string(""), std::string("[1, 2]"), std::string("\"text\""), std::string("{\"version\": 1} trailing"),
        std::string("{\"version\": 1,}")}) {
    const auto error = read_error(text);
    EXPECT_EQ(error.problem(), ProjectFileError::Problem::Unreadable) << text;
    EXPECT_STREQ(error.what(), "Failed to open file. It may be corrupted or from an incompatible version.") << text;
    // Each unreadable error carries the parser's own description as detail.
    EXPECT_FALSE(error.detail().empty());
  }
  EXPECT_THROW(read_fixture("corrupt.vlpf"), ProjectFileError);
}

TEST(ReadProject, AMissingFileNamesThePath) {
  try {
    read_fixture("no-such-file.vlpf");
    FAIL();
  } catch (const ProjectFileError&) {
    FAIL() << "a missing file is not a format problem";
  } catch (const EngineError& error) {
    EXPECT_EQ(error.kind(), ErrorKind::FileAccess);
    EXPECT_NE(std::string(error.what()).find("no-such-file.vlpf"), std::string::npos) << error.what();
  }
}

// Builds {"version": 1, "extra": ...} with depth nested containers around a 0, so the text holds
// depth + 1 containers in all.
std::string nested(std::size_t depth, bool objects) {
  std::string text = R"({"version": 1, "extra": )";
  for (std::size_t i = 0; i < depth; ++i) text += objects ? R"({"a": )" : "[";
  text += "0";
  for (std::size_t i = 0; i < depth; ++i) text += objects ? "}" : "]";
  return text + "}";
}

TEST(ReadProject, DeepNestingIsRefusedWithoutExhaustingTheStack) {
  // 100,000 levels used to overflow the reader's stack (SIGSEGV in every command).
  for (const bool objects : {false, true}) {
    // kMaxJsonDepth levels make 513 containers, one past the limit; 100,000 levels show the
    // parser's explicit stack copes with far deeper text.
    for (const std::size_t depth : {kMaxJsonDepth, std::size_t{100000}}) {
      const auto error = read_error(nested(depth, objects));
      EXPECT_EQ(error.problem(), ProjectFileError::Problem::TooDeep) << depth;
      EXPECT_STREQ(error.what(), "Invalid .vlpf file.");
      EXPECT_NE(error.detail().find("nested deeper than"), std::string::npos) << error.detail();
    }
  }
  // Nesting a project can really have still reads.
  EXPECT_EQ(read_project(nested(kMaxJsonDepth - 2, true)).count("extra"), 0u);
}

TEST(ReadProject, AFileRewrittenWhileItIsReadNeverCrashesTheReader) {
  // The reader used to map the file: a sync tool truncating and rewriting it in
  // place killed the process with SIGBUS. Now every read gives a project or an
  // error, whatever the writer is doing.
  const auto path = std::filesystem::temp_directory_path() / ("vorlith-rewrite-" + std::to_string(::getpid()) + ".vlpf");
  // A 4 MiB note makes each read long enough to overlap the writer's truncation and refill.
  std::string big = R"({"version": 1, "planners": [{"id": "b", "notes": [")" + std::string(4 << 20, 'x') + R"("]}]})";
  std::ofstream(path) << big;
  std::atomic<bool> done{false};
  std::thread writer([&] {
    while (!done) {
      // Truncated in place, so a read can see an empty or partial file.
      std::ofstream out(path, std::ios::trunc);  // truncated in place, then refilled
      out << big;
    }
  });
  std::size_t read = 0;
  std::size_t refused = 0;
  for (int i = 0; i < 60; ++i) {
    try {
      read_project_file(path);
      ++read;
    } catch (const EngineError&) {
      ++refused;
    }
  }
  done = true;
  writer.join();
  std::filesystem::remove(path);
  // Every attempt ends in a project or an EngineError, ProjectFileError included, and the process
  // survives.
  EXPECT_EQ(read + refused, 60u);
}

TEST(ReadProject, OnlyRegularFilesAreRead) {
  const auto fifo = std::filesystem::temp_directory_path() / ("vorlith-fifo-" + std::to_string(::getpid()) + ".vlpf");
  // A FIFO with no writer at the other end.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  try {
    read_project_file(fifo);  // used to wait for a writer forever
    ADD_FAILURE();
  } catch (const EngineError& error) {
    EXPECT_EQ(error.kind(), ErrorKind::FileAccess);
    // The message names the reason the path was refused.
    EXPECT_NE(std::string(error.what()).find("not a regular file"), std::string::npos) << error.what();
  }
  std::filesystem::remove(fifo);
}

TEST(ReadProject, OnlyPositionKeyedSceneVersionsAreKept) {
  // Only the first three keys have a list value under "vl:snap:" followed by two index parts.
  const Json project = read_project(R"({"version": 1, "beatSnapshots": {
      "vl:snap:3:x": [{"text": "a"}], "vl:snap:x:x": [], "vl:snap:12:0": [1],
      "vl:snap:3:1": {"not": "a list"}, "fw-planners-v1": [], "vl:snap:3": [], "vl:snap:a:1": [],
      "vl:snap:1:2:3": [], "vl:snap::1": [], "vl:snapv2:abc": []}})");
  EXPECT_EQ(project["beatSnapshots"],
            Json::parse(R"({"vl:snap:3:x": [{"text": "a"}], "vl:snap:x:x": [], "vl:snap:12:0": [1]})"));
}

TEST(ReadProject, TextWithEscapesAndCollaborationMembersSurvive) {
  // Escapes in the name send it through the parser's decoding path rather than the direct copy.
  const Json project = read_project(R"({"version": 1, "planners": [{"id": "b", "name": "Say \"hi\"\n\u00e9\ud83d\ude00",
      "slotIds": [1e2, 18446744073709551615, -3]}], "collaborator": {"name": "Ada"}, "baseSnapshot": {"boards": []}})");
  const Json& board = project["planners"][0];
  EXPECT_EQ(board["name"], "Say \"hi\"\n\xC3\xA9\xF0\x9F\x98\x80");
  // 1e2 reads as a double, the largest uint64 as unsigned, and -3 as signed.
  EXPECT_EQ(board["slotIds"], Json::parse("[100.0, 18446744073709551615, -3]"));
  EXPECT_EQ(project["collaborator"]["name"], "Ada");
  EXPECT_TRUE(project.contains("baseSnapshot"));
}

}  // namespace
}  // namespace vorlith::engine::project
