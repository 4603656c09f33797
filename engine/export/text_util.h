#pragma once

#include <string>
#include <string_view>

#include "engine/common/text.h"

// Small text transforms shared by every writer of this module.
namespace vorlith::engine::exporting {

using engine::trim;

// Removes what XML 1.0 cannot carry (control characters other than tab, line feed
// and carriage return, U+FFFE/U+FFFF, lone surrogates) and replaces malformed
// UTF-8 with U+FFFD, so no document text can make a file unreadable.
std::string xml_clean(std::string_view text);

// Cleans and escapes for XML element content and attribute values alike
// (&, <, >, double and single quotes).
std::string xml_escape(std::string_view text);

// As xml_escape, with line breaks kept as character references, for attributes
// whose value is multi-line text (an attribute parser would fold them to spaces).
std::string xml_escape_attribute_lines(std::string_view text);

// Upper case for the scripts a title is likely to use (Latin, Greek, Cyrillic).
std::string to_upper(std::string_view text);

// Joins with a separator, skipping nothing.
template <typename Range>
std::string join(const Range& parts, std::string_view separator) {
  std::string out;
  bool first = true;
  for (const auto& part : parts) {
    if (!first) out += separator;
    out += part;
    first = false;
  }
  return out;
}

// Colours reach SVG and HTML attributes and style sheets: only the plain "#rrggbb"
// form passes.
bool is_hex_colour(std::string_view value);
// `value` when it is "#rrggbb", else `fallback`.
std::string safe_colour(std::string_view value, std::string_view fallback);

// 1234567 -> "1,234,567".
std::string with_thousands(long long value);

}  // namespace vorlith::engine::exporting
