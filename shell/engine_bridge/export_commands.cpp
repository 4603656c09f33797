// Bridge commands of the exports, the manuscript compiler and the story bible.
// The interface holds the project in memory and passes it whole; the engine
// writes the document itself, atomically, to the path the user chose in a save
// dialog (or to the print page's path), and answers with a short summary (a
// manuscript never travels back through the bridge).
//
//   compile_manuscript {project: object, path: text, format: "docx"|"epub"|"txt",
//                       options?: object, cover?: text}
//     options: the dialog's choices (title, structure "chapters"|"board",
//     unticked [{slotIdx, stackIdx}], watermark {readerName, readerEmail}, and
//     any compileMeta member to use instead of the board's); cover: the JPEG or
//     PNG data URL of the board's cover (EPUB only).
//     -> {path, format, title, fileName, chapters, beats, words, bytes}
//
//   export_plan {project: object, path: text, format, allBoards?: boolean, cards?: object}
//     format: "txt" | "opml" | "svg" | "img-a4" | "img-a3" (files the writer saves) or
//     "pdf-data" | "pdf-a4-visual" | "pdf-a3-visual" (printable pages: the interface
//     passes the path of "print-export.html" in the local data folder and opens it).
//     cards: card descriptors the interface has resolved, keyed by card id.
//     -> {path, fileName, boards, bytes}
//
//   compile_contents {project: object, options?: object}
//     The compile dialog's Contents tab: the active board's chapters and beats as
//     the compiler collects them (options as for compile_manuscript).
//     -> {hasChapters, structure, chapters: [{name, heading, words, beats: [{slotIdx,
//         stackIdx, title, words, research, empty, unticked}]}], totals: {chapters, beats, words}}
//
//   bible_export {project: object, path: text, format: "html"|"md",
//                 options: {sections: [keys], characters?: [names], locations?: [names]}}
//     The story bible of the active board: "html" the printable page (written like
//     the plan's printable pages), "md" a ZIP of Markdown files.
//     -> {path, fileName, sections, bytes}
//
// Every failure rejects with a message the page shows as is, so a failed export
// never looks like one that worked; the file at the path is then unchanged.
#include "shell/engine_bridge/export_commands.h"

#include <nlohmann/json.hpp>

#include "engine/export/bible/bible.h"
#include "engine/export/manuscript/compile.h"
#include "engine/export/manuscript/compile_contents.h"
#include "engine/export/plan/plan_exports.h"
#include "engine/project/project_file.h"
#include "shell/engine_bridge/engine_errors.h"

namespace vorlith::engine_bridge {

namespace ex = engine::exporting;
using bridge::ArgType;
using bridge::CommandError;
using bridge::Json;

namespace {

// The interface's in-memory project goes through the same normalisation as a
// file, so the engine reads every board with its defaults.
Json normalised(const Json& project) {
  Json copy = project;
  if (!copy.contains("version")) copy["version"] = 1;
  constexpr std::string_view kContext = "The project cannot be exported";
  answering({.input_context = kContext, .failure_context = kContext},
            [&] { engine::project::normalise_project(copy); });
  return copy;
}

template <typename Body>
Json reporting_failures(const char* what, Body&& body) {
  const std::string context = std::string(what) + " failed";
  return answering({.failure_context = context}, std::forward<Body>(body));
}

}  // namespace

void register_export_commands(bridge::CommandRegistry& registry, files::FileScope& scope) {
  registry.add_work("compile_manuscript",
                    {{"project", ArgType::Object},
                     {"path", ArgType::String},
                     {"format", ArgType::String},
                     {"options", ArgType::Object, false},
                     {"cover", ArgType::String, false}},
                    [&scope](const Json& args) -> Json {
                      const auto path = scope.require(args["path"]);
                      return reporting_failures("Compile", [&] {
                        ex::CompileRun run;
                        run.format = ex::manuscript_format(args["format"]);
                        if (args.contains("options")) run.options = args["options"];
                        if (args.contains("cover") && run.format == ex::ManuscriptFormat::Epub &&
                            !args["cover"].get<std::string>().empty()) {
                          run.cover = ex::cover_from_data_url(args["cover"]);
                        }
                        const Json project = normalised(args["project"]);
                        return ex::compile_to_file(ex::select_board(project), run, path);
                      });
                    });

  registry.add_work("export_plan",
                    {{"project", ArgType::Object},
                     {"path", ArgType::String},
                     {"format", ArgType::String},
                     {"allBoards", ArgType::Boolean, false},
                     {"cards", ArgType::Object, false}},
                    [&scope](const Json& args) -> Json {
                      const auto path = scope.require(args["path"]);
                      return reporting_failures("Export", [&] {
                        ex::ExportRun run;
                        run.format = ex::export_format(args["format"]);
                        run.all_boards = args.value("allBoards", false);
                        if (args.contains("cards")) run.cards = args["cards"];
                        return ex::export_to_file(normalised(args["project"]), run, path);
                      });
                    });

  registry.add_work("compile_contents", {{"project", ArgType::Object}, {"options", ArgType::Object, false}},
                    [](const Json& args) -> Json {
                      return reporting_failures("Listing the contents", [&] {
                        const Json project = normalised(args["project"]);
                        return ex::compile_contents(ex::select_board(project),
                                                    args.contains("options") ? args["options"] : Json::object());
                      });
                    });

  registry.add_work("bible_export",
                    {{"project", ArgType::Object},
                     {"path", ArgType::String},
                     {"format", ArgType::String},
                     {"options", ArgType::Object}},
                    [&scope](const Json& args) -> Json {
                      const auto path = scope.require(args["path"]);
                      return reporting_failures("The story bible", [&] {
                        ex::BibleRun run;
                        run.format = ex::bible_format(args["format"]);
                        run.options = args["options"];
                        return ex::bible_to_file(normalised(args["project"]), run, path);
                      });
                    });
}

}  // namespace vorlith::engine_bridge
