#pragma once
// Text helpers for the checker: UTF-8 <-> code points, case mapping and trimming.
// Invalid UTF-8 bytes are carried as the code points U+DC80..U+DCFF (one per byte),
// so any byte string decodes and encodes back to itself.
#include <cstddef>
#include <string>
#include <string_view>

namespace vorlith::spell {

using Text = std::u32string;

Text decode(std::string_view utf8);
void append_utf8(std::string& out, char32_t c);
std::string encode(std::u32string_view text);
void encode_into(std::u32string_view text, std::string& out);  // replaces out's content
bool is_ascii(std::string_view s);
std::size_t length(std::string_view utf8);  // in code points

char32_t to_lower(char32_t c);
char32_t to_upper(char32_t c);
inline bool is_upper(char32_t c) { return to_lower(c) != c; }

std::string lower(std::string_view s);
std::string upper(std::string_view s);
Text lower(std::u32string_view s);
Text upper(std::u32string_view s);
// First character in upper case, the rest in lower case.
std::string capitalised(std::string_view s);
Text capitalised(std::u32string_view s);

enum class Casing { Lower, Upper, Sentence, Mixed };
Casing casing_of(std::u32string_view s);
bool is_all_upper(std::string_view s);    // equal to its upper-case form
bool is_capitalised(std::string_view s);  // first character upper case, the rest lower case

// Removes white space (including U+FEFF and the other Unicode spaces) at both ends.
std::string_view trim(std::string_view s);

// A letter of some script other than ASCII (also combining marks and raw invalid
// bytes, which belong to whatever word they touch).
bool is_non_ascii_letter(char32_t c);

}  // namespace vorlith::spell
