#include "engine/project/summary.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/project/project_file.h"

namespace vorlith::engine::project {
namespace {

TEST(Summary, CountsBoardsSlotsScenesWordsCharactersAndLocations) {
  const Json project = read_project(R"({"version": 1, "extraChars": ["Zed", " Ann "], "extraLocations": ["Moor"],
    "planners": [
      {"id": "a", "slotIds": [1, 2, 3], "notes": ["<p>one</p><p>two</p>", "<p>three</p>", "four five six"],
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
