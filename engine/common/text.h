#pragma once

#include <string>
#include <string_view>

// Text helpers the engine's readers and writers share.
namespace vorlith::engine {

// Appends a code point as UTF-8; a lone surrogate or a value past U+10FFFF becomes
// U+FFFD, so no caller can produce malformed text.
void append_utf8(std::string& out, char32_t code_point);

// Without leading and trailing ASCII white space.
std::string trim(std::string_view text);

}  // namespace vorlith::engine
