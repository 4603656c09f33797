// Compares two generated 1,000-slot projects the way Merge Story does (the
// current project's summary against the collaborator's file) and reports the
// best time of several runs (goal: 200 ms).
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "engine/merge/change_items.h"
#include "engine/project/board.h"
#include "engine/project/project_file.h"

namespace {

// Each slot gets a title, a 300-word note ending in its index so that no two notes are equal, and
// two stacked beats with notes of their own.
nlohmann::json generate(int slots) {
  nlohmann::json board = vorlith::engine::project::new_board("Board", slots);
  board["id"] = "bench-board";
  std::string scene;
  for (int w = 0; w < 300; ++w) scene += "word ";
  for (int i = 0; i < slots; ++i) {
    board["slotIds"][i] = -1;
    board["titles"][i] = "Scene " + std::to_string(i + 1);
    board["notes"][i] = "<p>" + scene + std::to_string(i) + "</p>";
    board["slotStacks"][i] = {-1, -1};
    board["stackTitles"][i] = {"Beat a", "Beat b"};
    board["stackNotes"][i] = {"<p>" + scene + "</p>", "<p>" + scene + "</p>"};
  }
  nlohmann::json document = {{"version", 1}, {"planners", {board}}};
  // Normalised so the document has the shape read_project_file would produce.
  vorlith::engine::project::normalise_project(document);
  return document;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const nlohmann::json mine = generate(1000);
  // A copy with every tenth note replaced (i = 0, 10, …, 990): 100 changed notes out of 1,000.
  nlohmann::json theirs = mine;
  for (int i = 0; i < 1000; i += 10) theirs["planners"][0]["notes"][i] = "<p>changed</p>";
  double best = 1e9;
  std::size_t items = 0;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    // The current project comes first and the collaborator's second. The item count printed is
    // that of the last run.
    items = vorlith::engine::merge::detect_changes(mine, theirs).size();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::printf("Merge comparison of two 1,000-slot projects (%zu items): best of %d runs %.1f ms (goal 200 ms)\n", items,
              runs, best * 1000);
  // Exit status 1 above 200 ms.
  return best <= 0.2 ? 0 : 1;
}
