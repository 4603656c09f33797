// vorlith-cli export: the plan as a structured text outline, OPML, the wave SVG,
// the visual board as SVG, or a printable page.
#include <ostream>

#include "cli/command.h"
#include "cli/options.h"
#include "engine/export/manuscript/compile.h"
#include "engine/export/plan/plan_exports.h"
#include "engine/project/project_file.h"

namespace vorlith::cli {
namespace {

namespace ex = engine::exporting;

// The scope rule stated here (only txt and opml honour --all-boards) is what the tests expect: the
// picture formats report one board even when the flag is given.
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

int run_export(const std::vector<std::string>& args, std::ostream& out, std::ostream&) {
  // --all-boards is a bare flag, while --format and -o take values and are both required, so
  // leaving either out is a usage error.
  const Options options = parse_options(args, {.with_value = {"--format", "-o"},
                                               .flags = {"--all-boards"},
                                               .required = {"--format", "-o"}});
  ex::ExportRun run;
  run.all_boards = options.has("--all-boards");
  // The format is resolved before the project is read; the tests expect an unknown format to exit
  // 2 and write no file.
  run.format = ex::export_format(options.value("--format"));
  const ex::Json project = engine::project::read_project_file(options.file());
  // The whole project is passed rather than one board, because whether to export one board or all
  // of them is decided inside the engine from run.all_boards.
  const ex::Json summary = ex::export_to_file(project, run, options.value("-o"));
  out << "Wrote " << options.value("-o") << " (" << summary["boards"].get<std::size_t>()
      << (summary["boards"] == 1 ? " board" : " boards") << ")\n";
  return kOk;
}

const RegisterCliCommand kExport{
    {"export", "export the plan as a text outline, OPML, SVG pictures or printable pages", kUsageText, run_export}};

}  // namespace
}  // namespace vorlith::cli
