#pragma once

#include <string>
#include <string_view>

#include "engine/common/markup.h"
#include "engine/common/text.h"

// Small text transforms shared by every writer of this module (the general ones
// come from engine/common).
namespace vorlith::engine::exporting {

using engine::join;
using engine::trim;
using engine::xml_clean;
using engine::xml_escape;
using engine::xml_escape_attribute_lines;

// Upper case for the scripts a title is likely to use (Latin, Greek, Cyrillic).
std::string to_upper(std::string_view text);

// Colours reach SVG and HTML attributes and style sheets: only the plain "#rrggbb"
// form passes.
bool is_hex_colour(std::string_view value);
// `value` when it is "#rrggbb", else `fallback`.
std::string safe_colour(std::string_view value, std::string_view fallback);

// 1234567 -> "1,234,567".
std::string with_thousands(long long value);

}  // namespace vorlith::engine::exporting
