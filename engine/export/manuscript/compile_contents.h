#pragma once

#include <nlohmann/json.hpp>

// The Contents tab of the compile dialog.
namespace vorlith::engine::exporting {

// The chapters and beats exactly as the compiler collects them, before it leaves
// out research, unticked and empty beats, so the dialog shows what a compile
// would take. `options` are the compile options (structure "chapters" | "board",
// unticked [{slotIdx, stackIdx}], headingStyle ...). Returns
//   {hasChapters, structure,
//    chapters: [{name, heading: [lines], words,
//                beats: [{slotIdx, stackIdx|null, title, words, research, empty, unticked}]}],
//    totals: {chapters, beats, words}}
// where a chapter's words and the totals count only what would be compiled, and a
// chapter that would be left out is headed with the number it gets once it has a
// beat to compile.
nlohmann::json compile_contents(const nlohmann::json& board, const nlohmann::json& options);

}  // namespace vorlith::engine::exporting
