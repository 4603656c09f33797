// vorlith-cli bible: the story bible as a printable page or a ZIP of Markdown files.
#include <algorithm>
#include <map>
#include <ostream>

#include "cli/command.h"
#include "engine/export/bible.h"
#include "engine/export/compile.h"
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

std::vector<std::string> split(const std::string& list) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    std::string part = list.substr(start, end - start);
    const auto first = part.find_first_not_of(" \t");
    const auto last = part.find_last_not_of(" \t");
    if (first != std::string::npos) parts.push_back(part.substr(first, last - first + 1));
    start = end + 1;
  }
  return parts;
}

int run_bible(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string input;
  std::map<std::string, std::string> values;
  static const char* kOptions[] = {"--format", "-o", "--sections", "--characters", "--locations"};
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (std::find(std::begin(kOptions), std::end(kOptions), arg) != std::end(kOptions)) {
      if (i + 1 >= args.size()) {
        err << "vorlith-cli bible: " << arg << " needs a value\n" << kUsageText;
        return kUsage;
      }
      values[arg] = args[++i];
    } else if (input.empty() && !arg.starts_with("-")) {
      input = arg;
    } else {
      err << "vorlith-cli bible: unexpected argument '" << arg << "'\n" << kUsageText;
      return kUsage;
    }
  }
  if (input.empty() || !values.count("--format") || !values.count("-o")) {
    err << "vorlith-cli bible: FILE, --format and -o are required\n" << kUsageText;
    return kUsage;
  }

  ex::BibleRun run;
  ex::Json sections = ex::Json::array();
  if (values.count("--sections")) {
    for (const auto& key : split(values["--sections"])) sections.push_back(key);
  } else {
    for (const auto& info : ex::bible_sections()) sections.push_back(info.key);
  }
  run.options = {{"sections", sections}};
  if (values.count("--characters")) run.options["characters"] = split(values["--characters"]);
  if (values.count("--locations")) run.options["locations"] = split(values["--locations"]);
  try {
    run.format = ex::bible_format(values["--format"]);
    ex::bible_options(run.options);
  } catch (const std::invalid_argument& error) {
    err << "vorlith-cli bible: " << error.what() << "\n";
    return kUsage;
  }

  ex::Json project;
  try {
    project = engine::project::read_project_file(input);
  } catch (const engine::project::ProjectFileError& error) {
    err << "vorlith-cli bible: " << input << ": " << error.what() << " (" << error.detail() << ")\n";
    return kProblemFound;
  } catch (const std::exception& error) {
    err << "vorlith-cli bible: " << error.what() << "\n";
    return kIoError;
  }
  try {
    const ex::Json summary = ex::bible_to_file(project, run, values["-o"]);
    const std::size_t count = summary["sections"].get<std::size_t>();
    out << "Wrote " << values["-o"] << " (" << count << (count == 1 ? " section" : " sections") << ")\n";
    return kOk;
  } catch (const std::invalid_argument& error) {
    err << "vorlith-cli bible: " << error.what() << "\n";
    return kUsage;
  } catch (const ex::CompileError& error) {
    err << "vorlith-cli bible: " << error.what() << "\n";
    return kProblemFound;
  } catch (const std::exception& error) {
    err << "vorlith-cli bible: " << error.what() << "\n";
    return kIoError;
  }
}

const RegisterCliCommand kBible{
    {"bible", "write the story bible as a printable page or Markdown files", kUsageText, run_bible}};

}  // namespace
}  // namespace vorlith::cli
