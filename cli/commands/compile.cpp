// vorlith-cli compile: a board's manuscript as Word, EPUB or plain text.
#include <ostream>

#include "cli/command.h"
#include "cli/options.h"
#include "engine/common/atomic_file.h"
#include "engine/export/manuscript/compile.h"
#include "engine/project/project_file.h"

namespace vorlith::cli {
namespace {

namespace ex = engine::exporting;

// Shown as the command's help; the watermark and cover options described here are read in
// run_compile below.
constexpr const char* kUsageText =
    "Usage: vorlith-cli compile FILE.vlpf [--board NAME] --format docx|epub|txt -o OUT\n"
    "                           [--title TEXT] [--structure chapters|board] [--cover IMAGE]\n"
    "                           [--watermark-name NAME] [--watermark-email EMAIL]\n\n"
    "Compiles the manuscript of a board (the active one unless --board names another)\n"
    "with the board's compile settings: chapters or board order, research, empty and\n"
    "structured-data beats left out. --cover (JPEG or PNG) is used by EPUB only. A\n"
    "watermark option stamps DRAFT and the reader's notice on every page.\n";

int run_compile(const std::vector<std::string>& args, std::ostream& out, std::ostream&) {
  // The parser treats these eight options as taking a value; if --format or -o is missing it
  // refuses the call, and the tests expect exit 2 with "--format and -o are required".
  const Options options = parse_options(
      args, {.with_value = {"--board", "--format", "-o", "--title", "--structure", "--cover", "--watermark-name",
                            "--watermark-email"},
             .required = {"--format", "-o"}});
  ex::CompileRun run;
  // The format is resolved before any file is read, so an unknown format such as pdf fails with
  // exit 2 and nothing is opened or written.
  run.format = ex::manuscript_format(options.value("--format"));
  if (options.has("--title")) run.options["title"] = options.value("--title");
  if (options.has("--structure")) {
    const std::string structure = options.value("--structure");
    // parse_options only knows that --structure takes a value, so the two allowed words are
    // checked here and anything else is a usage error.
    if (structure != "chapters" && structure != "board") throw UsageError("--structure is chapters or board");
    run.options["structure"] = structure;
  }
  // Either option alone is enough to add a watermark; both fields are filled from value() whatever
  // was given.
  if (options.has("--watermark-name") || options.has("--watermark-email")) {
    run.options["watermark"] = {{"readerName", options.value("--watermark-name")},
                                {"readerEmail", options.value("--watermark-email")}};
  }

  const ex::Json project = engine::project::read_project_file(options.file());
  // The cover is read and decoded after the project is read; the tests expect a file that is not
  // JPEG or PNG to fail with exit 1.
  if (options.has("--cover")) run.cover = ex::cover_from_bytes(files::read_file(options.value("--cover")));
  // An empty --board value selects the active board, as the help text says; an unknown name fails
  // with exit 1 ("no board named ...").
  const ex::Json& board = ex::select_board(project, options.value("--board"));
  const ex::Json summary = ex::compile_to_file(board, run, options.value("-o"));
  // The counts come from the summary that compile_to_file returns, not from the file that was
  // written.
  out << "Wrote " << options.value("-o") << ": " << summary["chapters"].get<std::size_t>() << " chapters, "
      << summary["beats"].get<std::size_t>() << " beats, " << summary["words"].get<std::size_t>() << " words\n";
  return kOk;
}

const RegisterCliCommand kCompile{
    {"compile", "compile a board's manuscript to docx, epub or txt", kUsageText, run_compile}};

}  // namespace
}  // namespace vorlith::cli
