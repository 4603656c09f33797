// Imports a generated Scrivener package of about 500,000 words with the
// automatic routing and reports the best time of several runs (goal: 1 s).
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/import/scrivener_import.h"

namespace fs = std::filesystem;

namespace {

// 50 chapters x 20 scenes x 500 words = 500,000 words of RTF prose.
void generate(const fs::path& package, int chapters, int scenes, int words) {
  // The project file sits at the package root, and each scene's RTF sits under
  // Files/Data/<uuid>/content.rtf, keyed by the binder UUID.
  fs::create_directories(package / "Files" / "Data");
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ScrivenerProject><Binder>"
      "<BinderItem UUID=\"DRAFT\" Type=\"DraftFolder\"><Title>Draft</Title><Children>";
  const std::string sentence = "The {\\b quiet} harbour caf\\'e9 kept its \\u8220?secrets\\u8221? until dawn. ";
  std::string prose = "{\\rtf1\\ansi{\\fonttbl\\f0 Helvetica;}{\\colortbl;}\\pard ";
  // One sentence is added per step of 10 words, so 500 words give 50 sentences. A \par follows the
  // sentence at w = 90, 190, …, 490, which is five breaks. Every scene shares this same prose.
  for (int w = 0; w < words; w += 10) prose += sentence + (w % 100 == 90 ? "\\par\n" : "");
  prose += "\\par}";
  // Chapters are Folder items with Text children. The UUIDs C<c> and S<c>-<s> are unique across
  // the package.
  for (int c = 0; c < chapters; ++c) {
    xml += "<BinderItem UUID=\"C" + std::to_string(c) + "\" Type=\"Folder\"><Title>Chapter " + std::to_string(c + 1) +
           "</Title><Children>";
    for (int s = 0; s < scenes; ++s) {
      const std::string uuid = "S" + std::to_string(c) + "-" + std::to_string(s);
      xml += "<BinderItem UUID=\"" + uuid + "\" Type=\"Text\"><Title>Scene " + std::to_string(s + 1) +
             "</Title></BinderItem>";
      fs::create_directories(package / "Files" / "Data" / uuid);
      std::ofstream(package / "Files" / "Data" / uuid / "content.rtf") << prose;
    }
    xml += "</Children></BinderItem>";
  }
  xml += "</Children></BinderItem></Binder></ScrivenerProject>";
  std::ofstream(package / "Bench.scrivx") << xml;
}

}  // namespace

int main(int argc, char** argv) {
  // At least one run: a bad argument parses to 0 and is raised to 1.
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  // The process id keeps concurrent runs from sharing a directory.
  const fs::path base = fs::temp_directory_path() / ("vorlith-import-bench-" + std::to_string(::getpid()));
  const fs::path package = base / "Bench.scriv";
  generate(package, 50, 20, 500);
  double best = 1e9;
  std::size_t slots = 0;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    // Only the import is timed; the package is generated once before the loop.
    const auto project = vorlith::engine::import::import_scrivener_automatic(package);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    best = std::min(best, seconds);
    // Taken from the first planner's slotIds on each run and printed as the chapter count.
    slots = project["planners"][0]["slotIds"].size();
  }
  fs::remove_all(base);
  std::printf("Scrivener import, 500,000 words, %zu chapters: best of %d runs %.3f s (goal 1 s)\n", slots, runs, best);
  // Exit status 1 when the best run exceeds 1 s, so a script can treat a slow import as failure.
  return best <= 1.0 ? 0 : 1;
}
