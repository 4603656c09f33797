#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 in and out: the one decoder and encoder every reader and writer of the
// engine (and the shell's file commands) uses.
namespace vorlith::engine {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Length of the well-formed sequence that starts at text[pos], and its code point
// in `code_point`; 0 when there is none there (a stray or missing continuation
// byte, an overlong form, a surrogate, a value past U+10FFFF, a cut-off end).
std::size_t utf8_sequence(std::string_view text, std::size_t pos, char32_t& code_point);

// The code point at text[pos], advancing pos past it; a byte that starts no
// well-formed sequence gives U+FFFD and is passed over alone.
char32_t next_code_point(std::string_view text, std::size_t& pos);

// Where the first malformed byte is, or std::string_view::npos when the whole
// text is UTF-8.
std::size_t first_invalid_utf8(std::string_view text);
inline bool is_valid_utf8(std::string_view text) { return first_invalid_utf8(text) == std::string_view::npos; }

// Appends a code point as UTF-8; a lone surrogate or a value past U+10FFFF becomes
// U+FFFD, so no caller can produce malformed text.
void append_utf8(std::string& out, char32_t code_point);

// Line and column (both from 1, the column in characters) of a byte offset, for
// messages that point into a file.
struct TextPosition {
  std::size_t line = 1;
  std::size_t column = 1;
};
TextPosition position_of(std::string_view text, std::size_t offset);

}  // namespace vorlith::engine
