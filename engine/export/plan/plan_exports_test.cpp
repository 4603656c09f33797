/*
 * Checks the plain-text, OPML and wave-SVG exports of a plan board built from the acts test
 * project. Whole outputs are compared with golden files, then single fragments are checked for
 * layout, escaping, file names and which boards a run covers. Each test builds its run through
 * run_of, which fixes the clock and supplies one resolved library card, so the output bytes are
 * the same on every run.
 */
#include "engine/export/plan/plan_exports.h"

#include <gtest/gtest.h>

#include "engine/export/manuscript/manuscript.h"
#include "engine/export/testing/package_reader.h"
#include "engine/project/project_file.h"

namespace vorlith::engine::exporting {
namespace {

// Reads the test project once into a function-local static, and every test shares that read-only
// value.
const Json& acts_project() {
  static const Json project = project::read_project_file(std::string(VORLITH_EXPORT_TESTDATA) + "/acts.vlpf");
  return project;
}

// The fixed time point keeps the date line identical in every output, and `all` asks for every
// board instead of only the active one.
ExportRun run_of(ExportFormat format, bool all = false) {
  ExportRun run;
  run.format = format;
  run.all_boards = all;
  run.now = std::chrono::system_clock::from_time_t(1714555800);
  // A resolved library card, with a colour that must not reach an attribute.
  run.cards = Json::parse(R"({"42": {"name": "Reversal", "techniqueNumber": "T-7", "categoryName": "Plot",
                                     "lensColor": "red\" onload=\"x", "pacingDelta": "Deceleration",
                                     "cognitiveLoad": "High", "powerSuspense": 2}})");
  return run;
}

TEST(PlanExports, OutputsMatchTheGoldenFiles) {
  const std::pair<const char*, ExportRun> cases[] = {{"acts_arc.txt", run_of(ExportFormat::Txt)},
                                                     {"acts_all_threads.txt", run_of(ExportFormat::Txt, true)},
                                                     {"acts.opml", run_of(ExportFormat::Opml)},
                                                     {"acts_all_threads.opml", run_of(ExportFormat::Opml, true)},
                                                     {"acts_arc.svg", run_of(ExportFormat::Svg)}};
  // Text outputs are only compared with their golden files, while OPML and SVG outputs must also
  // parse as XML.
  for (const auto& [golden, run] : cases) {
    const std::string bytes = export_bytes(acts_project(), run);
    EXPECT_EQ(testing::golden_difference("plan/" + std::string(golden), bytes), "");
    if (!std::string(golden).ends_with(".txt")) {
      EXPECT_EQ(testing::xml_error(bytes), "") << golden;
    }
  }
}

TEST(PlanExports, TextRules) {
  const std::string text = export_bytes(acts_project(), run_of(ExportFormat::Txt));
  for (const char* expected : {"ACTS & SCENES!\nStory Arc Export · 1 May 2024\n", "\nBEGINNING\n", "\nMIDDLE\n",
                               "\nEND\n", "SCENE 03\n— empty —\n", "Pacing:     ▲ Acceleration",
                               "Weight:       ·  Tension: 4/5", "Checklist:\n  ☑ Tide\n  ☐ Bell\n  Progress: 1/2",
                               "Technique:  Reversal [T-7]", "  2. Sub-card 2", "Story Notes:\nBoard notes"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  }
  // No bell control character may survive into the text output.
  EXPECT_EQ(text.find('\x07'), std::string::npos);
}

TEST(PlanExports, OpmlEscapesAndKeepsNoteLines) {
  const std::string opml = export_bytes(acts_project(), run_of(ExportFormat::Opml));
  // Markup in a scene title is escaped inside the outline attribute, and an empty slot gets the
  // text (empty).
  EXPECT_NE(opml.find("text=\"01 — Opening &lt;One&gt;\""), std::string::npos) << opml;
  EXPECT_NE(opml.find("text=\"(empty)\""), std::string::npos);
  // A line break in the notes survives as the character reference &#10;, because XML parsers
  // normalise a raw newline inside an attribute value to a space.
  EXPECT_NE(opml.find("Board notes&#10;second line"), std::string::npos);
  EXPECT_NE(opml.find("Ann: Want: Freedom  ·  Fear: Water"), std::string::npos);
  EXPECT_NE(opml.find("<title>Acts &amp; Scenes!</title>"), std::string::npos);
  const std::string svg = export_bytes(acts_project(), run_of(ExportFormat::Svg));
  // The lens colour from run_of tries to close its attribute and add a handler, and the wave
  // picture must not carry that handler.
  EXPECT_EQ(svg.find("onload"), std::string::npos);
}

TEST(PlanExports, FileNamesAndScope) {
  // Every character outside letters and digits becomes one underscore, so 'Acts & Scenes!' gives
  // 'Acts___Scenes_'. Text files then get '_arc' or '_all_threads' appended, and OPML files get no
  // suffix.
  EXPECT_EQ(export_file_name(acts_project(), run_of(ExportFormat::Txt)), "Acts___Scenes__arc.txt");
  EXPECT_EQ(export_file_name(acts_project(), run_of(ExportFormat::Opml)), "Acts___Scenes_.opml");
  EXPECT_EQ(export_file_name(acts_project(), run_of(ExportFormat::Txt, true)), "Acts___Scenes__all_threads.txt");
  // The wave cannot show every board: it exports the active one.
  EXPECT_EQ(export_file_name(acts_project(), run_of(ExportFormat::Svg, true)), "Acts___Scenes__arc.svg");
  EXPECT_EQ(export_bytes(acts_project(), run_of(ExportFormat::Svg, true)),
            export_bytes(acts_project(), run_of(ExportFormat::Svg)));
  const std::string all = export_bytes(acts_project(), run_of(ExportFormat::Txt, true));
  // With all boards included, each board gets its own thread heading, so the second board's
  // heading appears.
  EXPECT_NE(all.find("THREAD 2: THREAD 2"), std::string::npos);
  // An empty name falls back to 'Arc', and 'Café' shows that a multi-byte character becomes a
  // single underscore.
  EXPECT_EQ(export_file_stem(""), "Arc");
  EXPECT_EQ(export_file_stem("Café"), "Caf_");
  // An unknown format name is rejected with CompileError instead of falling back to a default
  // format.
  EXPECT_THROW(export_format("pdf"), CompileError);
}

}  // namespace
}  // namespace vorlith::engine::exporting
