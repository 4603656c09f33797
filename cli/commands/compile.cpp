// vorlith-cli compile: a board's manuscript as Word, EPUB or plain text.
#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>

#include "cli/command.h"
#include "engine/common/atomic_file.h"
#include "engine/export/compile.h"
#include "engine/project/project_file.h"

namespace vorlith::cli {
namespace {

namespace ex = engine::exporting;

constexpr const char* kUsageText =
    "Usage: vorlith-cli compile FILE.vlpf [--board NAME] --format docx|epub|txt -o OUT\n"
    "                           [--title TEXT] [--structure chapters|board] [--cover IMAGE]\n"
    "                           [--watermark-name NAME] [--watermark-email EMAIL]\n\n"
    "Compiles the manuscript of a board (the active one unless --board names another)\n"
    "with the board's compile settings: chapters or board order, research, empty and\n"
    "structured-data beats left out. --cover (JPEG or PNG) is used by EPUB only. A\n"
    "watermark option stamps DRAFT and the reader's notice on every page.\n";

int run_compile(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string input;
  std::map<std::string, std::string> values;
  static const char* kOptions[] = {"--board",          "--format",         "-o", "--title", "--structure", "--cover",
                                   "--watermark-name", "--watermark-email"};
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (std::find(std::begin(kOptions), std::end(kOptions), arg) != std::end(kOptions)) {
      if (i + 1 >= args.size()) {
        err << "vorlith-cli compile: " << arg << " needs a value\n" << kUsageText;
        return kUsage;
      }
      values[arg] = args[++i];
    } else if (input.empty() && !arg.starts_with("-")) {
      input = arg;
    } else {
      err << "vorlith-cli compile: unexpected argument '" << arg << "'\n" << kUsageText;
      return kUsage;
    }
  }
  if (input.empty() || !values.count("--format") || !values.count("-o")) {
    err << "vorlith-cli compile: FILE, --format and -o are required\n" << kUsageText;
    return kUsage;
  }

  ex::CompileRun run;
  try {
    run.format = ex::manuscript_format(values["--format"]);
  } catch (const ex::CompileError& error) {
    err << "vorlith-cli compile: " << error.what() << "\n";
    return kUsage;
  }
  if (values.count("--title")) run.options["title"] = values["--title"];
  if (values.count("--structure")) {
    const std::string& structure = values["--structure"];
    if (structure != "chapters" && structure != "board") {
      err << "vorlith-cli compile: --structure is chapters or board\n";
      return kUsage;
    }
    run.options["structure"] = structure;
  }
  if (values.count("--watermark-name") || values.count("--watermark-email")) {
    run.options["watermark"] = {{"readerName", values["--watermark-name"]},
                                {"readerEmail", values["--watermark-email"]}};
  }

  ex::Json project;
  try {
    project = engine::project::read_project_file(input);
  } catch (const engine::project::ProjectFileError& error) {
    err << "vorlith-cli compile: " << input << ": " << error.what() << " (" << error.detail() << ")\n";
    return kProblemFound;
  } catch (const std::exception& error) {
    err << "vorlith-cli compile: " << error.what() << "\n";
    return kIoError;
  }
  try {
    if (values.count("--cover")) run.cover = ex::cover_from_bytes(files::read_file(values["--cover"]));
    const ex::Json& board = ex::select_board(project, values["--board"]);
    const ex::Json summary = ex::compile_to_file(board, run, values["-o"]);
    out << "Wrote " << values["-o"] << ": " << summary["chapters"].get<std::size_t>() << " chapters, "
        << summary["beats"].get<std::size_t>() << " beats, " << summary["words"].get<std::size_t>() << " words\n";
    return kOk;
  } catch (const ex::CompileError& error) {
    err << "vorlith-cli compile: " << error.what() << "\n";
    return kProblemFound;
  } catch (const std::exception& error) {
    err << "vorlith-cli compile: " << error.what() << "\n";
    return kIoError;
  }
}

const RegisterCliCommand kCompile{
    {"compile", "compile a board's manuscript to docx, epub or txt", kUsageText, run_compile}};

}  // namespace
}  // namespace vorlith::cli
