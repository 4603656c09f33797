#pragma once

#include <string>
#include <string_view>

// Scene text for the printable pages. A scene text is the writer's own, but it
// also arrives in files from other people (imports, collaboration copies), so a
// printed page must never run or load anything it carries.
namespace vorlith::engine::exporting {

// HTML that keeps only paragraphs, line breaks, bold, italic, underline, lists,
// block quotes and h1-h4 with their text, without a single attribute. Script,
// style, frames and embedded objects go with their content; any other element
// leaves its text behind (a div becomes a paragraph). Plain text becomes one
// paragraph per non-empty line. Every text is escaped and cleaned of what XML
// cannot carry.
std::string safe_scene_html(std::string_view scene_text);

}  // namespace vorlith::engine::exporting
