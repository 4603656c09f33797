/*
 * Lists a board's chapters and beats for the compile dialog, marking each beat as research, empty
 * or unticked. Words and totals are counted only over beats that compile. It draws on
 * compile_settings, effective_structure and collect_chapters. Headings are numbered only among
 * chapters that have at least one compiling beat, which keeps the numbers in step with a real
 * compile.
 */
#include "engine/export/manuscript/compile_contents.h"

#include "engine/export/manuscript/manuscript.h"

namespace vorlith::engine::exporting {

Json compile_contents(const Json& board, const Json& options) {
  const CompileSettings settings = compile_settings(board, options);
  const Structure structure = effective_structure(board, settings);
  Json chapters = Json::array();
  std::size_t compiled_chapters = 0;
  std::size_t compiled_beats = 0;
  std::size_t compiled_words = 0;
  for (const Chapter& chapter : collect_chapters(board, settings)) {
    Json beats = Json::array();
    std::size_t words = 0;
    // Counts the beats that compiles() accepts; only these add to the chapter's words.
    std::size_t compiling = 0;
    for (const Beat& beat : chapter.beats) {
      beats.push_back({{"slotIdx", beat.slot},
                       {"stackIdx", beat.stack ? Json(*beat.stack) : Json()},
                       {"title", beat.title},
                       {"words", beat.words},
                       {"research", beat.research},
                       {"empty", beat.words == 0},
                       {"unticked", beat.unticked}});
      if (beat.compiles()) {
        ++compiling;
        words += beat.words;
      }
    }
    // A chapter that compiles nothing gets no number: the numbers close up over
    // it, so showing one would repeat the next chapter's. The dialog names it.
    const std::vector<std::string> heading =
        structure == Structure::Chapters && compiling > 0
            ? heading_lines(settings.heading, static_cast<long>(compiled_chapters + 1), chapter.name)
            : std::vector<std::string>{};
    // Every chapter is listed, even one with no compiling beats, so the dialog can show what a
    // compile leaves out.
    chapters.push_back({{"name", chapter.name}, {"heading", heading}, {"words", words}, {"beats", std::move(beats)}});
    // Numbering and totals advance only past chapters that compile. For example, chapters A with 2
    // compiling beats, B with 0 and C with 1 are headed 1, nothing, and 2.
    if (compiling > 0) {
      ++compiled_chapters;
      compiled_beats += compiling;
      compiled_words += words;
    }
  }
  return Json{{"hasChapters", board_has_chapters(board)},
              {"structure", structure == Structure::Chapters ? "chapters" : "board"},
              {"chapters", std::move(chapters)},
              {"totals", {{"chapters", compiled_chapters}, {"beats", compiled_beats}, {"words", compiled_words}}}};
}

}  // namespace vorlith::engine::exporting
