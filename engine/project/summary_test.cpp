#include "engine/project/summary.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/project/project_file.h"

namespace vorlith::engine::project {
namespace {

TEST(CountWords, PlainTextAndHtml) {
  const std::pair<const char*, std::size_t> cases[] = {
      {"", 0},
      {"   ", 0},
      {"one", 1},
      {"  one   two\nthree\t", 3},
      {"<p>One <b>two</b></p><p>three</p>", 2},  // tags join what they separate
      {"<p>One</p> <p>two</p>", 2},
      {"line<br>break", 1},
      {"a < b and c > d", 7},                // not HTML: the angle brackets are words
      {"caf\xC3\xA9\xC2\xA0ol\xC3\xA9", 2},  // a no-break space separates
  };
  for (const auto& [text, words] : cases) EXPECT_EQ(count_words(text), words) << text;
}

TEST(Summary, CountsBoardsSlotsScenesWordsCharactersAndLocations) {
  const Json project = read_project(R"({"version": 1, "extraChars": ["Zed", " Ann "], "extraLocations": ["Moor"],
    "planners": [
      {"id": "a", "slotIds": [1, 2, 3], "notes": ["one two", "<p>three</p>", "four five six"],
       "slotModes": ["writing", "writing", "research"], "sceneChars": [["Ann", "Bo"], null, ["Cy"]],
       "slotLocations": ["Moor", "Town", null],
       "slotStacks": [[-1, -1], null, [-1]], "stackNotes": [["seven", ""], null, ["eight"]],
       "stackModes": [[null, null], null, null], "stackChars": [[["Dee"], null], null, null]},
      {"id": "b", "slotIds": [null]}]})");
  const ProjectSummary summary = summarise(project);
  EXPECT_EQ(summary.boards, 2u);
  EXPECT_EQ(summary.slots, 4u);
  EXPECT_EQ(summary.scenes_with_text, 5u);  // three slots and two stack entries have words
  EXPECT_EQ(summary.words, 4u);             // the research slot and its stack are left out
  EXPECT_EQ(summary.characters, 5u);        // Ann, Bo, Cy, Dee, Zed
  EXPECT_EQ(summary.locations, 2u);
}

}  // namespace
}  // namespace vorlith::engine::project
