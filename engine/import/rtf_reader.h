#pragma once

#include <string>
#include <string_view>

namespace vorlith::engine::import {

// The prose of an RTF text as HTML paragraphs with strong and em: the document's
// tables, styles and other destinations are dropped, formatting follows the
// group it was set in, and every paragraph with text becomes one p element.
// A text that is not RTF (no "\rtf") gives the empty text. Never throws on bad
// input; nesting is followed on the heap, to a fixed depth.
std::string rtf_to_html(std::string_view rtf);

}  // namespace vorlith::engine::import
