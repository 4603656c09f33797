// vorlith-cli import: a MultiMarkdown or OPML outline, or a Scrivener package
// with the automatic routing, into a new project file.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <ostream>

#include "cli/command.h"
#include "cli/options.h"
#include "engine/import/outline_import.h"
#include "engine/import/scrivener_import.h"
#include "engine/common/text.h"
#include "engine/project/project_file.h"

namespace vorlith::cli {
namespace {

namespace fs = std::filesystem;
namespace import = engine::import;

// Which reader runs is decided from the file name alone, as run_import does below.
constexpr const char* kImportUsage =
    "Usage: vorlith-cli import FILE -o OUT.vlpf\n\n"
    "Builds a new project from FILE and writes it to OUT.vlpf:\n"
    "  .md, .markdown    MultiMarkdown outline (# chapters, ## scenes)\n"
    "  .opml, .xml       OPML outline\n"
    "  .scriv            Scrivener project package (a folder); the manuscript goes to\n"
    "                    the board \"Manuscript\", other groups to \"Other\", research,\n"
    "                    trash and templates are skipped, chapters at the suggested depth;\n"
    "                    what is left out is listed (documents and words per group)\n";

int run_import(const std::vector<std::string>& args, std::ostream& out, std::ostream&) {
  // Both -o and --output take a value; neither is required by the parser, so their absence is
  // checked below.
  const Options options = parse_options(args, {.with_value = {"-o", "--output"}});
  const std::string& input = options.file();
  // -o wins when both are given, and --output serves as its fallback; when both are missing the
  // result is empty and the call ends as a usage error (exit 2).
  const std::string output = options.value("-o", options.value("--output"));
  if (output.empty()) throw UsageError("-o is required");
  const fs::path source(input);
  // The name is lower-cased before the check, so Novel.SCRIV counts as a package; the second test
  // catches a name given with a trailing slash, such as "novel.scriv/". Any other name, even a
  // folder, goes to the outline reader.
  const bool package = engine::lower_ascii(source.lexically_normal().string()).ends_with(".scriv") ||
                       engine::lower_ascii(input).ends_with(".scriv/");
  nlohmann::json project;
  std::string left_out;
  // A package import also returns what routing left out (research, trash, templates), which is
  // turned into a message here and printed after the summary.
  if (package) {
    import::ScrivenerImport imported = import::import_scrivener_with_automatic_routing(source);
    project = std::move(imported.project);
    left_out = import::left_out_message(imported.left_out);
  } else {
    // The outline import is given the current time in milliseconds; only the project is kept from
    // its result.
    project = import::import_outline_file(source, import::now_milliseconds()).project;
  }
  // The file is written only after the import has succeeded, so any import failure throws before
  // this line and leaves no output file, which the tests check.
  engine::project::write_project_file(output, project);
  std::size_t slots = 0;
  // Scenes are counted as the total length of every board's slotIds; for example, boards with 3
  // and 5 slots give "8 scenes".
  for (const auto& board : project["planners"]) slots += board["slotIds"].size();
  out << "Imported " << project["planners"].size() << (project["planners"].size() == 1 ? " board, " : " boards, ")
      << slots << (slots == 1 ? " scene" : " scenes") << " into " << output << "\n";
  // Nothing a package holds is dropped without a word.
  if (!left_out.empty()) out << left_out << "\n";
  return kOk;
}

const RegisterCliCommand kImport{
    {"import", "build a project from a Markdown, OPML or Scrivener file", kImportUsage, run_import}};

}  // namespace
}  // namespace vorlith::cli
