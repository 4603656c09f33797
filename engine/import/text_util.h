#pragma once

#include <string>
#include <string_view>

namespace vorlith::engine::import {

// Small text helpers shared by the readers.
std::string trim(std::string_view text);
std::string lower_ascii(std::string_view text);
bool starts_with(std::string_view text, std::string_view prefix);
bool ends_with(std::string_view text, std::string_view suffix);
// &, <, >, " and ' as character references.
std::string escape_html(std::string_view text);
// Appends a code point as UTF-8 (a lone surrogate or an invalid value as U+FFFD).
void append_utf8(std::string& out, char32_t code_point);

}  // namespace vorlith::engine::import
