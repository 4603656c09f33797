/*
 * Tests write project files through project_file_text and write_project_file and check the results
 * by parsing them or reading them back. Fixtures come from the test data folder. TempFolder gives
 * each file test a fresh directory made by mkdtemp, counts its entries and removes it afterwards.
 * The tests cover member order, round trips, refusal of unwritable or overly deep projects and the
 * savedAt format. They also check that both a failing save and a killed saving process leave the
 * previous file intact.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/common/atomic_file.h"
#include "engine/project/project_file.h"

namespace vorlith::engine::project {
namespace {

namespace fs = std::filesystem;
const fs::path kTestdata = VORLITH_PROJECT_TESTDATA;

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "vorlith-project-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, which is why the pattern is kept in a mutable string.
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempFolder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }
  std::size_t entries() const {
    // Counting entries shows whether a temporary file was left beside the saved one.
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(path_), fs::directory_iterator()));
  }

 private:
  fs::path path_;
};

Json fixture(const char* name) { return read_project_file(kTestdata / name); }

std::vector<std::string> top_level_keys(const std::string& text) {
  std::vector<std::string> keys;
  std::size_t at = 0;
  // A newline, exactly two spaces and a quote mark a key one level deep. Deeper keys start with
  // more spaces, so this relies on two-space indentation.
  while ((at = text.find("\n  \"", at)) != std::string::npos) {
    const auto start = at + 4;
    keys.push_back(text.substr(start, text.find('"', start) - start));
    at = start;
  }
  return keys;
}

TEST(WriteProject, MembersComeInFileOrderWithTwoSpaceIndentation) {
  Json project = fixture("short-lists.vlpf");
  // Adding collaborator makes that optional member appear last; baseSnapshot stays absent and so
  // is not written.
  project["collaborator"] = {{"name", "Ada"}};
  const std::string text = project_file_text(project, "2024-05-01T09:30:00.125Z");
  EXPECT_TRUE(
      text.starts_with("{\n  \"version\": 1,\n  \"savedAt\": \"2024-05-01T09:30:00.125Z\",\n  \"planners\": [\n"
                       "    {\n      \"actLabels\": null,"))
      << text.substr(0, 200);
  const std::vector<std::string> expected = {
      "version",          "savedAt",        "planners",       "activeId",        "charProfiles",  "charNotes",
      "locationProfiles", "charColors",     "storyQuestions", "plantPayoffs",    "cmmState",      "charRelTree",
      "charPhotos",       "knowledgeItems", "charBios",       "charFacts",       "charBackstory", "extraChars",
      "extraLocations",   "storyDateZones", "chapterActMap",  "customTemplates", "slotPhotos",    "stackPhotos",
      "beatSnapshots",    "snapshots",      "slotActTags",    "stackActTags",    "trackOrder",    "collaborator"};
  EXPECT_EQ(top_level_keys(text), expected);

  const Json written = Json::parse(text);
  // The photos and act tags at the top level are the active board's (b-2).
  EXPECT_EQ(written["slotPhotos"], project["planners"][1]["slotPhotos"]);
  EXPECT_EQ(written["slotActTags"], project["planners"][1]["slotActTags"]);
  EXPECT_EQ(written["activeId"], "b-2");
}

TEST(WriteProject, WhatIsWrittenReadsBackAsTheSameProject) {
  for (const char* name : {"minimal.vlpf", "short-lists.vlpf", "old-palette.vlpf"}) {
    Json project = fixture(name);
    // The note mixes a quote, a backslash, control characters and an embedded NUL, which must all
    // be escaped and read back unchanged. The numbers exercise fraction, large integer and
    // exponent formatting.
    project["charNotes"]["Zoë"] = "Quote \" backslash \\ tab\t bell\x07 nul" + std::string(1, '\0') + " end\n";
    project["storyQuestions"] =
        Json::parse(R"([{"id": "sq-1", "weight": 0.1, "big": 12345678901234, "neg": -2.5e-8}])");
    const Json again = read_project(project_file_text(project, "2024-01-01T00:00:00.000Z"));
    // The whole tree must compare equal, so any member that writing adds, drops or alters fails
    // the test for that fixture.
    EXPECT_EQ(again, project) << name;
  }
}

TEST(WriteProject, AProjectWithoutBoardsGetsOneNewBoard) {
  // An empty object has no planners, so the fallback board is written and activeId is taken from
  // it.
  const Json written = Json::parse(project_file_text(Json::object(), "2024-01-01T00:00:00.000Z"));
  ASSERT_EQ(written["planners"].size(), 1u);
  EXPECT_EQ(written["planners"][0]["name"], "Board");
  EXPECT_EQ(written["activeId"], written["planners"][0]["id"]);
  EXPECT_EQ(written["cmmState"], Json::parse(R"({"groups": [], "links": []})"));
}

TEST(WriteProject, StoreKeysOtherThanSceneVersionsAreNotWritten) {
  Json project = fixture("minimal.vlpf");
  project["beatSnapshots"] = Json::parse(R"({"vl:snap:1:x": [{"t": 1}], "fw-planners-v1": [], "vl:snap:2:0": {}})");
  const Json written = Json::parse(project_file_text(project, "2024-01-01T00:00:00.000Z"));
  // fw-planners-v1 is dropped because of its key even though its value is an array; vl:snap:2:0 is
  // dropped because its value is an object.
  EXPECT_EQ(written["beatSnapshots"], Json::parse(R"({"vl:snap:1:x": [{"t": 1}]})"));
}

TEST(WriteProject, ProjectsThatCannotBeWrittenAreRefused) {
  // The cases are planners that is not a list, a board that is not an object, a name the writer
  // refuses to encode, and a project that is not an object.
  const Json cases[] = {
      Json::parse(R"({"planners": "boards"})"),
      Json::parse(R"({"planners": [{"id": "a"}, 7]})"),
      Json{{"planners", {{{"id", "a"}, {"name", "\xC3\x28"}}}}},
      Json::array(),
  };
  for (const auto& project : cases) {
    EXPECT_THROW(project_file_text(project, "t"), EngineError)
        << project.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}

TEST(WriteProject, AProjectNestedTooDeeplyIsRefusedWithoutRecursion) {
  // The interface's project reaches the engine already parsed; a deep one used to
  // be walked recursively by the writer and the normaliser.
  Json project = {{"version", 1}, {"planners", Json::array({{{"id", "a"}, {"notes", Json::array()}}})}};
  // Built in place: copying a tree this deep would itself recurse.
  Json* level = &project["planners"][0]["notes"];
  // emplace_back returns the new element, so each step nests one array deeper without copying,
  // down to 100000 levels.
  for (int i = 0; i < 100000; ++i) level = &level->emplace_back(Json::array());
  try {
    project_file_text(project, "t");
    ADD_FAILURE();
  } catch (const EngineError& error) {
    EXPECT_NE(std::string(error.what()).find("nested deeper than"), std::string::npos) << error.what();
  }
  try {
    // The normaliser must refuse the same tree with the TooDeep problem rather than walk it.
    normalise_project(project);
    ADD_FAILURE();
  } catch (const ProjectFileError& error) {
    EXPECT_EQ(error.problem(), ProjectFileError::Problem::TooDeep);
  }
}

TEST(WriteProject, SavedAtIsUtcWithMilliseconds) {
  using namespace std::chrono;
  const auto when = sys_days{year{2024} / 5 / 1} + hours{9} + minutes{30} + milliseconds{125};
  EXPECT_EQ(iso_utc(when), "2024-05-01T09:30:00.125Z");
  // One millisecond after 23:59:59 on the day before the epoch exercises the negative-fraction
  // branch of iso_utc.
  EXPECT_EQ(iso_utc(sys_days{year{1969} / 12 / 31} + hours{23} + minutes{59} + seconds{59} + milliseconds{1}),
            "1969-12-31T23:59:59.001Z");

  TempFolder folder;
  const auto file = folder.path() / "story.vlpf";
  EXPECT_EQ(write_project_file(file, fixture("minimal.vlpf"), when), "2024-05-01T09:30:00.125Z");
  EXPECT_EQ(read_project_file(file)["planners"][0]["id"], "b-1");
  // A single entry means no temporary file is left next to the saved one.
  EXPECT_EQ(folder.entries(), 1u);
}

// A save that fails after part of the new file was already written (here a text
// that is not UTF-8 in the last board) leaves the previous file as it was.
TEST(WriteProject, ASaveFailingHalfwayLeavesThePreviousFileIntact) {
  TempFolder folder;
  const auto file = folder.path() / "story.vlpf";
  // A first successful save provides the previous bytes that the failing save must leave
  // untouched.
  write_project_file(file, fixture("short-lists.vlpf"));
  const std::string before = files::read_file(file);

  Json project = fixture("minimal.vlpf");
  project["planners"][0]["notes"][0] = std::string(3 << 20, 'w');  // streamed out before the failure
  project["planners"].push_back({{"id", "broken"}, {"name", "\xFF"}});
  EXPECT_THROW(write_project_file(file, project), EngineError);
  EXPECT_EQ(files::read_file(file), before);
  EXPECT_EQ(folder.entries(), 1u);  // the partial temporary file is gone
}

// The process dies in the middle of saving: the file on disk is still the old one.
TEST(WriteProject, AProcessKilledWhileSavingLeavesThePreviousFileIntact) {
  TempFolder folder;
  const auto file = folder.path() / "story.vlpf";
  write_project_file(file, fixture("short-lists.vlpf"));
  const std::string before = files::read_file(file);

  Json big = fixture("minimal.vlpf");
  // Sixty-four photos of 1 MiB each make every save long enough for the parent to catch one in
  // progress.
  for (int i = 0; i < 64; ++i) big["charPhotos"]["P" + std::to_string(i)] = std::string(1 << 20, 'p');
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child keeps saving until it is killed, so it never returns into the test framework.
    for (;;) write_project_file(file, big);
  }
  // Kill it as soon as a temporary file is being written.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  bool seen_temp = false;
  while (!seen_temp && std::chrono::steady_clock::now() < deadline) {
    for (const auto& entry : fs::directory_iterator(folder.path())) {
      // A non-zero size means some of the new text has already reached the temporary file when the
      // kill is sent.
      if (entry.path().filename().string().find(".tmp-") != std::string::npos && fs::file_size(entry.path()) > 0) {
        seen_temp = true;
      }
    }
    if (!seen_temp) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(seen_temp);
  // Either the old file or a complete new one, never a torn one.
  const std::string after = files::read_file(file);
  if (after != before) {
    // A changed file must be a complete new save: it parses and holds all 64 photos.
    EXPECT_EQ(read_project(after)["charPhotos"].size(), 64u);
  }
}

}  // namespace
}  // namespace vorlith::engine::project
