// vorlith-cli check FILE.vlpf: reads a project file through the engine's codec and
// prints what it holds, or the exact problem.
#include <nlohmann/json.hpp>

#include <ostream>

#include "cli/command.h"
#include "cli/options.h"
#include "engine/project/project_file.h"
#include "engine/project/summary.h"

namespace vorlith::cli {
namespace {

namespace project = engine::project;

// Parsing, validation and counting all happen in the two engine calls below, and any failure
// leaves as an exception, so reaching the print means the file was accepted.
int run_check(const std::vector<std::string>& args, std::ostream& out, std::ostream&) {
  // No options are declared, so only the file argument is accepted; the tests expect exit 2 and
  // the usage text for no file or for two files.
  const Options options = parse_options(args, {});
  const std::string& path = options.file();
  const project::Json document = project::read_project_file(path);
  const project::ProjectSummary summary = project::summarise(document);
  // The labels are padded so the values line up in one column, and the tests match these lines
  // byte for byte, spaces included.
  out << path << ": valid project file\n"
      << "  boards:           " << summary.boards << "\n"
      << "  slots:            " << summary.slots << "\n"
      << "  scenes with text: " << summary.scenes_with_text << "\n"
      << "  words:            " << summary.words << "\n"
      << "  characters:       " << summary.characters << "\n"
      << "  locations:        " << summary.locations << "\n";
  // Only success returns here; the other exit codes listed in the help text come from exceptions
  // thrown by the calls above.
  return kOk;
}

// The third field is the full help text, whose usage line the tests look for on stderr when the
// arguments are wrong.
const RegisterCliCommand kCheck{{
    "check",
    "validate a project file and summarise it",
    "Usage: vorlith-cli check FILE.vlpf\n\n"
    "Reads the project file as Vorlith opens it and prints the number of boards,\n"
    "slots, scenes with text, words (research scenes left out), characters and\n"
    "locations.\n\n"
    "Exit codes:\n"
    "  0  the file is a valid project\n"
    "  1  the file is not a valid project; the problem is printed on stderr\n"
    "  2  wrong arguments\n"
    "  3  the file could not be read\n",
    run_check,
}};

}  // namespace
}  // namespace vorlith::cli
