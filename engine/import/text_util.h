#pragma once

#include <string>
#include <string_view>

#include "engine/common/text.h"

namespace vorlith::engine::import {

using engine::append_utf8;
using engine::trim;

// Small text helpers shared by the readers.
std::string lower_ascii(std::string_view text);
bool starts_with(std::string_view text, std::string_view prefix);
bool ends_with(std::string_view text, std::string_view suffix);
// &, <, >, " and ' as character references.
std::string escape_html(std::string_view text);
// The reverse of escape_html, for text that came from it.
std::string unescape_html(std::string_view text);
// Well-formed UTF-8: no stray continuation byte, overlong form, surrogate or
// value past U+10FFFF.
bool is_valid_utf8(std::string_view text);

}  // namespace vorlith::engine::import
