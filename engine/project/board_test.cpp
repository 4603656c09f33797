/*
 * Checks new_board's act markers and list lengths across slot counts, and how complete_board
 * repairs the mistyped fields of a stored board.
 */
#include "engine/project/board.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace vorlith::engine::project {
namespace {

TEST(NewBoard, ActMarkersFollowTheSlotCount) {
  // For 16 slots, 16/3 = 5.33 rounds to 5 and 32/3 = 10.67 rounds to 11.
  const std::pair<std::size_t, const char*> cases[] = {{0, "[0, 0]"}, {3, "[1, 2]"}, {12, "[4, 8]"}, {16, "[5, 11]"}};
  for (const auto& [slots, markers] : cases) {
    const Json board = new_board("Board", slots);
    EXPECT_EQ(board["actMarkers"], Json::parse(markers)) << slots;
    EXPECT_EQ(board["slotIds"].size(), slots);
  }
  EXPECT_EQ(new_board("Board", 0)["chapterTitles"], Json::array());
}

TEST(CompleteBoard, MistypedFieldsTakeTheirDefaults) {
  // slotIds has two entries and no list has a meaningful entry past them, so every per-slot list
  // ends up two long.
  Json board = Json::parse(R"({"id": 5, "name": ["x"], "slotIds": [1, 2], "notes": "text", "actZones": {},
      "chapterOrder": "A", "stickyNotes": null, "targetWordCount": -4, "slotModes": [1, "research"],
      "slotStacks": ["no", [-1]], "stackTitles": [null, "no"]})");
  complete_board(board);
  EXPECT_TRUE(board["id"].is_string());
  EXPECT_EQ(board["name"], "Board");
  EXPECT_EQ(board["notes"], Json::parse("[null, null]"));
  EXPECT_EQ(board["actZones"].size(), 3u);
  EXPECT_EQ(board["chapterOrder"], Json::array());
  EXPECT_EQ(board["stickyNotes"], Json::array());
  EXPECT_EQ(board["targetWordCount"], nullptr);
  // 1 is not "research", so it becomes "writing".
  EXPECT_EQ(board["slotModes"], Json::parse(R"(["writing", "research"])"));
  // The string stack becomes null, and the stack [-1] keeps its entry.
  EXPECT_EQ(board["slotStacks"], Json::parse("[null, [-1]]"));
  // "no" is not an array, so that entry becomes null.
  EXPECT_EQ(board["stackTitles"], Json::parse("[null, null]"));
}

}  // namespace
}  // namespace vorlith::engine::project
