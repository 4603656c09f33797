/*
 * Tests the merge engine end to end: the comparison hash, change detection between a writer's
 * project and a collaborator's file, the order, labels, targets and conflict flags of the reported
 * items, and the application of a ticked subset. Every project is built as JSON and passed through
 * project_of before the `theirs` side is altered. collaboration_copy gives `theirs` a
 * baseSnapshot, and only with one is a scene changed on both sides reported as a conflict.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/merge/apply_merge.h"
#include "engine/merge/base_summary.h"
#include "engine/merge/change_items.h"
#include "engine/merge/collaboration.h"
#include "engine/merge/comparison_hash.h"
#include "engine/project/board.h"
#include "engine/project/project_file.h"

namespace vorlith::engine::merge {
namespace {

Json project_of(Json document) {
  // Every project the tests build gets version 1 before it is normalised.
  document["version"] = 1;
  project::normalise_project(document);
  return document;
}

// A project with one 12-slot board and a character with one motivation entry.
Json base_project() {
  Json board = project::new_board("Board", 12);
  board["id"] = "board-1";
  for (std::size_t i = 0; i < 12; ++i) {
    board["slotIds"][i] = -1;
    // Each slot gets its own note, so an edit to one note changes only that slot.
    board["notes"][i] = "Scene " + std::to_string(i);
  }
  return project_of({{"planners", {board}},
                     {"charProfiles", {{"Ada", {{{"id", "e1"}, {"text", "wants"}}}}}},
                     {"storyQuestions", {{{"id", "q1"}, {"text", "Who?"}}}}});
}

std::vector<std::string> kinds(const std::vector<ChangeItem>& items) {
  std::vector<std::string> out;
  for (const auto& item : items) out.push_back(item.kind);
  return out;
}

const ChangeItem& item_of(const std::vector<ChangeItem>& items, const std::string& kind) {
  for (const auto& item : items) {
    if (item.kind == kind) return item;
  }
  // Throwing makes a missing kind fail the test instead of returning a reference to nothing.
  throw std::logic_error("no " + kind);
}

TEST(ComparisonHash, KnownValuesAndTheJsonItIsTakenOver) {
  EXPECT_EQ(comparison_hash("abc"), "375fut");
  // Empty text keeps the seed: 5381 = 4*1296 + 5*36 + 17, which is "45h".
  EXPECT_EQ(comparison_hash(""), "45h");
  // One code point beyond the BMP is two UTF-16 units.
  std::uint32_t h = 5381;
  // The expected value is computed by hand from the two surrogate units of the four-byte input.
  h = (h * 33u) ^ 0xD83Du;
  h = (h * 33u) ^ 0xDE00u;
  std::string digits;
  for (std::uint32_t v = h; v; v /= 36) digits.insert(digits.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[v % 36]);
  EXPECT_EQ(comparison_hash("\xF0\x9F\x98\x80"), digits);
  // Keys come out sorted, 1.0 loses its fraction, 2.5 keeps it, and the newline stays escaped.
  EXPECT_EQ(compact_json(Json::parse(R"({"b": [1.0, 2.5, null], "a": "x\ny"})")), R"({"a":"x\ny","b":[1,2.5,null]})");
}

TEST(MergeDetection, AnIdenticalFileBringsNothing) {
  const Json mine = base_project();
  EXPECT_TRUE(detect_changes(mine, mine).empty());
  // The collaborator and baseSnapshot members on their own count as no change.
  EXPECT_TRUE(detect_changes(mine, collaboration_copy(mine, "Ben", "", std::chrono::system_clock::now())).empty());
  // The base summary records each board under its id with its slot count.
  EXPECT_EQ(base_summary(mine)["planners"]["board-1"]["slotCount"], 12);
}

TEST(MergeDetection, ItemsInOrderWithLabelsAffectedAndTargets) {
  const Json mine = base_project();
  Json theirs = mine;
  theirs["charProfiles"]["Ada"].push_back({{"id", "e2"}, {"text", "needs"}});
  theirs["charColors"]["Ada"] = "#b5616a";
  theirs["extraChars"] = {"Dr: Who"};
  theirs["storyQuestions"][0]["text"] = "Who really?";
  theirs["storyQuestions"].push_back({{"id", "q2"}});
  theirs["storyQuestions"].push_back({{"id", "q3"}});
  Json& board = theirs["planners"][0];
  board["notes"][3] = "Rewritten";
  // Each per-slot list grows by one, so board-1 has 13 slots, and note 12 then fills the new slot.
  for (const char* key : {"slotIds", "notes", "titles", "statuses", "slotStacks", "stackTitles", "stackNotes",
                          "stackStatuses", "chapterTitles", "slotModes"}) {
    board[key].push_back(nullptr);
  }
  board["notes"][12] = "Scene 13";
  // A changed actMarkers is what produces the board-structure item.
  board["actMarkers"] = {2, 8};
  Json second = project::new_board("Board", 2);
  second["id"] = "board-2";
  theirs["planners"].push_back(second);
  theirs = project_of(theirs);

  const auto items = detect_changes(mine, theirs);
  // The expected order is characters, colours, story questions, then scenes, structure and new
  // boards. Each id is the item's position as a string.
  EXPECT_EQ(kinds(items), (std::vector<std::string>{"char-new", "char-entries", "char-color", "sq-changed", "sq-new",
                                                    "sq-new", "slot-changed", "board-structure", "board-new"}));
  for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].id, std::to_string(i));
  EXPECT_EQ(items[0].label, "New character: Dr: Who");
  EXPECT_EQ(items[0].target, "Dr: Who");
  EXPECT_EQ(items[1].label, "Ada: 1 new motivation entry");
  EXPECT_EQ(items[1].affected, std::vector<std::string>{"e2"});
  EXPECT_EQ(items[2].detail, "#b5616a");
  EXPECT_EQ(items[4].affected, std::vector<std::string>{"q2"});
  // Two notes differ: slot 3 was edited and slot 12 is new. Both are reported in one item under
  // board-1.
  EXPECT_EQ(items[6].label, "\"Board\": 2 scenes edited");
  EXPECT_EQ(items[6].affected, (std::vector<std::string>{"3", "12"}));
  EXPECT_EQ(items[6].target, "board-1");
  EXPECT_FALSE(items[6].conflict);  // no baseSnapshot
  EXPECT_EQ(items[7].label, "\"Board\": act / chapter structure changed");
  EXPECT_EQ(items[8].label, "New board: \"Board\"");
  EXPECT_EQ(items[8].detail, "2 scenes");
  EXPECT_EQ(badge_of("slot-changed"), "UPDATE");
  EXPECT_EQ(to_json(items[8])["badge"], "ADD");
  EXPECT_EQ(to_json(items[2])["badge"], "REPLACE");

  // Applying: records found by target and ids, never by the label.
  std::vector<ChangeItem> ticked = {items[0], items[1], items[4], items[6], items[8]};
  const Json merged = apply_merge(mine, theirs, ticked);
  EXPECT_EQ(merged["extraChars"], Json::parse(R"(["Dr: Who"])"));
  EXPECT_EQ(merged["charProfiles"]["Ada"].size(), 2u);
  EXPECT_EQ(merged["storyQuestions"].size(), 2u);  // only q2, which the item names
  EXPECT_EQ(merged["storyQuestions"][0]["text"], "Who?");
  ASSERT_EQ(merged["planners"].size(), 2u);
  const Json& patched = merged["planners"][0];
  EXPECT_EQ(patched["notes"][3], "Rewritten");
  EXPECT_EQ(patched["notes"][12], "Scene 13");
  EXPECT_EQ(patched["actMarkers"], mine["planners"][0]["actMarkers"]);  // structure not ticked
  // Patching in slot 12 brings every per-slot list of board-1 to 13 entries. The excluded keys are
  // board-level arrays not tied to the slot count.
  for (const auto& [key, value] : patched.items()) {
    if (value.is_array() && key != "actMarkers" && key != "actZones" && key != "actZoneBoundaries" &&
        key != "chapterOrder" && key != "storyMarkers" && key != "stickyNotes") {
      EXPECT_EQ(value.size(), 13u) << key;
    }
  }
  EXPECT_EQ(merged["planners"][1]["id"], "board-2");
  // Once every item is applied, nothing more is detected against theirs.
  EXPECT_EQ(kinds(detect_changes(apply_merge(mine, theirs, items), theirs)), std::vector<std::string>{});
}

TEST(MergeDetection, ScenesTheWriterAlsoChangedAreConflicts) {
  const Json original = base_project();
  // The copy carries the original's summary as baseSnapshot, which conflict detection compares
  // both sides against.
  Json theirs = collaboration_copy(original, "Ben", "Fixed the ending", std::chrono::system_clock::now());
  EXPECT_EQ(theirs["collaborator"]["sessionNotes"], "Fixed the ending");
  theirs["planners"][0]["notes"][0] = "Their opening";
  theirs["planners"][0]["notes"][1] = "Their second";
  Json mine = original;
  mine["planners"][0]["notes"][0] = "My opening";

  const auto items = detect_changes(mine, theirs);
  // Slot 1 changed only on their side, while slot 0 changed on both sides since the base. The two
  // come out as separate items, the plain one first.
  ASSERT_EQ(kinds(items), (std::vector<std::string>{"slot-changed", "slot-changed"}));
  EXPECT_FALSE(items[0].conflict);
  EXPECT_EQ(items[0].affected, std::vector<std::string>{"1"});
  EXPECT_TRUE(items[1].conflict);
  EXPECT_EQ(items[1].affected, std::vector<std::string>{"0"});
  EXPECT_EQ(to_json(items[1])["conflict"], true);

  // Applying only the non-conflicting item keeps the writer's own text in slot 0.
  const Json merged = apply_merge(mine, theirs, {items[0]});
  EXPECT_EQ(merged["planners"][0]["notes"][0], "My opening");
  EXPECT_EQ(merged["planners"][0]["notes"][1], "Their second");
}

// Appends one empty slot to the first board, as a writer adding scene 13 does.
Json with_thirteenth_scene(Json project, const std::string& text) {
  Json& board = project["planners"][0];
  for (const char* key : {"slotIds", "notes", "titles", "statuses", "slotStacks", "stackTitles", "stackNotes",
                          "stackStatuses", "chapterTitles", "slotModes"}) {
    board[key].push_back(nullptr);
  }
  // Only the note is filled; the other lists keep null in the new slot.
  board["notes"][12] = text;
  return project_of(project);
}

TEST(MergeDetection, AScenePastTheCopysEndIsAConflictOnlyWhenTheWriterAddedOneThereToo) {
  const Json original = base_project();
  const Json theirs =
      with_thirteenth_scene(collaboration_copy(original, "Ben", "", std::chrono::system_clock::now()), "Theirs");

  // The base had 12 slots and only theirs has slot 12, so the slot is an addition without
  // conflict.
  const ChangeItem added = item_of(detect_changes(original, theirs), "slot-changed");
  EXPECT_EQ(added.affected, std::vector<std::string>{"12"});
  EXPECT_FALSE(added.conflict);

  // Mine also added a slot 12, with other text, so both sides wrote there since the base and it
  // conflicts.
  const ChangeItem both = item_of(detect_changes(with_thirteenth_scene(original, "Mine"), theirs), "slot-changed");
  EXPECT_EQ(both.affected, std::vector<std::string>{"12"});
  EXPECT_TRUE(both.conflict);
}

TEST(MergeDetection, NewRecordsAndReplacedOnes) {
  const Json mine = base_project();
  Json theirs = mine;
  // Each of these is added or replaced whole: a portrait for a character who had none, a location,
  // two groups and a timeline zone list.
  theirs["charPhotos"]["Ada"] = "data:image/jpeg;base64,AA";
  theirs["locationProfiles"]["Harbour"] = {{"entries", Json::array()}, {"notes", "Fog"}, {"photo", nullptr}};
  theirs["cmmState"]["groups"] = {{{"id", "g1"}}, {{"id", "g2"}}};
  theirs["storyDateZones"] = {{{"id", "z1"}}};
  const auto items = detect_changes(mine, theirs);
  EXPECT_EQ(kinds(items),
            (std::vector<std::string>{"char-photo", "loc-new", "cmm-group-new", "cmm-group-new", "timeline"}));
  EXPECT_EQ(items[1].label, "New location: Harbour");
  // Ticking only the second group item adds g2 alone. The timeline item replaces storyDateZones
  // whole.
  const Json merged = apply_merge(mine, theirs, {items[0], items[1], items[3], items[4]});
  EXPECT_EQ(merged["charPhotos"]["Ada"], "data:image/jpeg;base64,AA");
  EXPECT_EQ(merged["locationProfiles"]["Harbour"]["notes"], "Fog");
  EXPECT_EQ(merged["cmmState"]["groups"], Json::parse(R"([{"id": "g2"}])"));
  EXPECT_EQ(merged["storyDateZones"], theirs["storyDateZones"]);

  // A changed portrait of a character who had one is not reported.
  Json mine_with_photo = mine;
  mine_with_photo["charPhotos"]["Ada"] = "data:image/jpeg;base64,BB";
  // With a portrait already in mine, only the char-photo item drops, leaving four of the five.
  EXPECT_TRUE(detect_changes(mine_with_photo, theirs).size() == items.size() - 1);
}

}  // namespace
}  // namespace vorlith::engine::merge
