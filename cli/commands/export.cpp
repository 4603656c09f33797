// vorlith-cli export: the plan as a structured text outline, OPML, the wave SVG,
// the visual board as SVG, or a printable page.
#include <algorithm>
#include <map>
#include <ostream>

#include "cli/command.h"
#include "engine/export/compile.h"
#include "engine/export/plan_exports.h"
#include "engine/project/project_file.h"

namespace vorlith::cli {
namespace {

namespace ex = engine::exporting;

constexpr const char* kUsageText =
    "Usage: vorlith-cli export FILE.vlpf --format FORMAT [--all-boards] -o OUT\n\n"
    "Exports the active board's plan. FORMAT is one of:\n"
    "  txt            the structured outline with all scene data\n"
    "  opml           the outline with acts as folders\n"
    "  svg            the wave of the three pacing channels\n"
    "  img-a4, img-a3 the visual board (cards and waveform tracks) as an SVG picture\n"
    "  pdf-data       a printable A4 page of scene boxes with all their data\n"
    "  pdf-a4-visual, pdf-a3-visual\n"
    "                 the visual board as a printable landscape page\n"
    "The printable pages are HTML that opens the print dialog when a browser loads\n"
    "them; save as PDF from there. --all-boards exports every board (txt and opml\n"
    "only; the other formats always show the active board).\n";

int run_export(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string input;
  std::map<std::string, std::string> values;
  bool all_boards = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--format" || arg == "-o") {
      if (i + 1 >= args.size()) {
        err << "vorlith-cli export: " << arg << " needs a value\n" << kUsageText;
        return kUsage;
      }
      values[arg] = args[++i];
    } else if (arg == "--all-boards") {
      all_boards = true;
    } else if (input.empty() && !arg.starts_with("-")) {
      input = arg;
    } else {
      err << "vorlith-cli export: unexpected argument '" << arg << "'\n" << kUsageText;
      return kUsage;
    }
  }
  if (input.empty() || !values.count("--format") || !values.count("-o")) {
    err << "vorlith-cli export: FILE, --format and -o are required\n" << kUsageText;
    return kUsage;
  }
  ex::ExportRun run;
  run.all_boards = all_boards;
  try {
    run.format = ex::export_format(values["--format"]);
  } catch (const std::invalid_argument& error) {
    err << "vorlith-cli export: " << error.what() << "\n";
    return kUsage;
  }
  ex::Json project;
  try {
    project = engine::project::read_project_file(input);
  } catch (const engine::project::ProjectFileError& error) {
    err << "vorlith-cli export: " << input << ": " << error.what() << " (" << error.detail() << ")\n";
    return kProblemFound;
  } catch (const std::exception& error) {
    err << "vorlith-cli export: " << error.what() << "\n";
    return kIoError;
  }
  try {
    const ex::Json summary = ex::export_to_file(project, run, values["-o"]);
    out << "Wrote " << values["-o"] << " (" << summary["boards"].get<std::size_t>()
        << (summary["boards"] == 1 ? " board" : " boards") << ")\n";
    return kOk;
  } catch (const ex::CompileError& error) {
    err << "vorlith-cli export: " << error.what() << "\n";
    return kProblemFound;
  } catch (const std::exception& error) {
    err << "vorlith-cli export: " << error.what() << "\n";
    return kIoError;
  }
}

const RegisterCliCommand kExport{
    {"export", "export the plan as a text outline, OPML, SVG pictures or printable pages", kUsageText, run_export}};

}  // namespace
}  // namespace vorlith::cli
