// vorlith-cli bible: the story bible as a printable page or a ZIP of Markdown files.
#include <ostream>

#include "cli/command.h"
#include "cli/options.h"
#include "engine/export/bible/bible.h"
#include "engine/export/manuscript/compile.h"
#include "engine/project/project_file.h"

namespace vorlith::cli {
namespace {

namespace ex = engine::exporting;

constexpr const char* kUsageText =
    "Usage: vorlith-cli bible FILE.vlpf --format html|md [--sections a,b,...]\n"
    "                         [--characters \"A,B\"] [--locations \"X,Y\"] -o OUT\n\n"
    "Writes the story bible of the active board: html is a printable page (it opens\n"
    "the print dialog when a browser loads it), md a ZIP with one Markdown file per\n"
    "section and one per character and location. Sections, in their order:\n"
    "  overview, chapters, scenes, characters, locations, story-questions,\n"
    "  plants-payoffs, knowledge, relationships, notes\n"
    "(all of them unless --sections picks some; chapters only when the board has\n"
    "any). --characters limits the character sheets, the scene outline and the\n"
    "question, plant and knowledge lists to those characters; --locations limits\n"
    "the location profiles. Names are separated by commas.\n";

// Sections come from --sections in the order given, or else from every key of bible_sections in
// its order. Format and options are processed before the project is read; the test expects an
// unknown format or section to end with exit code 2 and no output file.
int run_bible(const std::vector<std::string>& args, std::ostream& out, std::ostream&) {
  const Options options =
      parse_options(args, {.with_value = {"--format", "-o", "--sections", "--characters", "--locations"},
                           .required = {"--format", "-o"}});
  ex::BibleRun run;
  ex::Json sections = ex::Json::array();
  if (options.has("--sections")) {
    for (const auto& key : split_list(options.value("--sections"))) sections.push_back(key);
  } else {
    for (const auto& info : ex::bible_sections()) sections.push_back(info.key);
  }
  run.options = {{"sections", sections}};
  for (const char* list : {"characters", "locations"}) {
    // An absent list leaves its key unset in the options.
    if (options.has(std::string("--") + list)) run.options[list] = split_list(options.value(std::string("--") + list));
  }
  run.format = ex::bible_format(options.value("--format"));
  ex::bible_options(run.options);

  const ex::Json project = engine::project::read_project_file(options.file());
  const ex::Json summary = ex::bible_to_file(project, run, options.value("-o"));
  // The written count comes from the summary returned by bible_to_file, with "section" used for
  // exactly one.
  const std::size_t count = summary["sections"].get<std::size_t>();
  out << "Wrote " << options.value("-o") << " (" << count << (count == 1 ? " section" : " sections") << ")\n";
  return kOk;
}

// Registered during static initialisation, so the command is in cli_commands() before main
// dispatches.
const RegisterCliCommand kBible{
    {"bible", "write the story bible as a printable page or Markdown files", kUsageText, run_bible}};

}  // namespace
}  // namespace vorlith::cli
