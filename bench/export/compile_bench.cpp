// Compile benchmark: one large board to Word, EPUB and plain text, each timed from
// the normalised project to the finished bytes (median of several runs). Beside
// it, pandoc converts the same manuscript from Markdown, for a sense of scale.
//
//   export_bench PROJECT.vlpf [RUNS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <vector>

#include "engine/export/manuscript/compile.h"
#include "engine/project/project_file.h"

namespace ex = vorlith::engine::exporting;
using Clock = std::chrono::steady_clock;

namespace {

// Sorts a copy and returns the element at size / 2, which is the upper middle for an even count:
// {3, 1, 4, 2} sorts to {1, 2, 3, 4} and gives 3. The callers' run count is at least 1, so the
// vector is never empty here.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Wall time of one call on the steady clock, in milliseconds as a double, so sub-millisecond runs
// still register.
double time_ms(const std::function<void()>& body) {
  const auto start = Clock::now();
  body();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A YAML block carries the title. Each chapter becomes a level-one heading from its first heading
// line. Paragraphs are separated by blank lines, and each beat ends with a backslash-escaped "#"
// so Markdown shows a literal hash rather than a heading.
std::string markdown_of(const ex::Manuscript& m) {
  std::string md = "---\ntitle: \"" + m.title + "\"\n---\n\n";
  for (const auto& chapter : m.chapters) {
    if (!chapter.heading.empty()) md += "# " + chapter.heading.front() + "\n\n";
    for (const auto& beat : chapter.beats) {
      for (const auto& paragraph : beat.paragraphs) md += ex::paragraph_text(paragraph) + "\n\n";
      md += "\\#\n\n";
    }
  }
  return md;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: export_bench PROJECT.vlpf [RUNS]\n";
    return 2;
  }
  // A non-numeric or zero RUNS makes atoi return 0, which is raised to 1. Without the argument
  // there are 5 runs.
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  const ex::Json project = vorlith::engine::project::read_project_file(argv[1]);
  const ex::Json& board = ex::select_board(project);
  // Built once outside any timing with an empty options object. It serves only the printed counts
  // and the pandoc input.
  const ex::Manuscript sample = ex::build_manuscript(board, ex::compile_settings(board, ex::Json::object()));
  std::printf("board: %zu chapters, %zu words\n", sample.chapters.size(), sample.words);

  // The order matters: the pandoc loop below takes the first two entries and indexes ours with the
  // same k.
  const std::pair<const char*, ex::ManuscriptFormat> formats[] = {
      {"docx", ex::ManuscriptFormat::Docx}, {"epub", ex::ManuscriptFormat::Epub}, {"txt", ex::ManuscriptFormat::Text}};
  std::vector<double> ours;
  for (const auto& [name, format] : formats) {
    std::vector<double> times;
    std::size_t bytes = 0;
    for (int r = 0; r < runs; ++r) {
      // Each timed run covers the settings, the manuscript and the bytes. The byte count is
      // overwritten each run, and the last value is printed.
      times.push_back(time_ms([&] {
        ex::CompileRun run;
        run.format = format;
        const ex::Manuscript m = ex::build_manuscript(board, ex::compile_settings(board, run.options));
        bytes = ex::compile_bytes(m, run).size();
      }));
    }
    ours.push_back(median(times));
    std::printf("vorlith %-4s  median %7.1f ms  (goal 300 ms)  %s  %zu bytes\n", name, ours.back(),
                ours.back() <= 300 ? "ok" : "OVER", bytes);
  }

  const auto dir = std::filesystem::temp_directory_path() / "vorlith-export-bench";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "book.md") << markdown_of(sample);
  // The shell's command -v exits non-zero when pandoc is not on PATH. The benchmark then still
  // reports success.
  if (std::system("command -v pandoc >/dev/null 2>&1") != 0) {
    std::printf("pandoc not found: comparison skipped\n");
    return 0;
  }
  // Only docx and epub are compared, so k pairs each pandoc output with the median of the same
  // format in ours.
  for (std::size_t k = 0; k < 2; ++k) {
    const std::string out = (dir / (std::string("book.") + formats[k].first)).string();
    const std::string command = "pandoc -f markdown -o " + out + " " + (dir / "book.md").string() + " 2>/dev/null";
    // A single run that also includes starting the shell and pandoc. A ratio above 1 means pandoc
    // took longer.
    const double pandoc = time_ms([&] { (void)std::system(command.c_str()); });
    std::printf("pandoc  %-4s  one run %7.1f ms  ratio pandoc/vorlith %.1fx\n", formats[k].first, pandoc,
                pandoc / ours[k]);
  }
  std::filesystem::remove_all(dir);
  return 0;
}
