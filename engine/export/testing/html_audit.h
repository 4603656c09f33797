#pragma once

#include <string>
#include <vector>

// Test helper: what in a printed page could run, load or restyle something it
// should not, found by parsing the page with libxml2's HTML parser.
namespace vorlith::engine::exporting::testing {

// Empty when the page is safe: its one script is the print script, its content
// policy is the engine's, no element outside the pages' vocabulary appears, no
// attribute is an event handler or a link, inline styles only set a checked
// colour, and the style sheet loads nothing but a data: font.
std::vector<std::string> html_audit(const std::string& html);

}  // namespace vorlith::engine::exporting::testing
