#pragma once

#include <string>
#include <string_view>

// The Marcellus typeface (latin, regular), built into the engine so the printed
// visual pages show it without fetching anything.
namespace vorlith::engine::exporting {

// The WOFF2 file's bytes.
std::string_view marcellus_woff2();

// An @font-face rule for "Marcellus" whose source is the font as a data: URL,
// with the font's copyright and licence notice.
std::string marcellus_font_face();

}  // namespace vorlith::engine::exporting
