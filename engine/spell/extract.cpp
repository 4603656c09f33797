#include "engine/spell/extract.h"

#include "engine/spell/unicode.h"

namespace vorlith::spell {

namespace {

bool is_ascii_letter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
bool is_apostrophe(char32_t c) { return c == U'\'' || c == 0x2019 || c == 0x2018; }
bool is_digit(char32_t c) { return c >= U'0' && c <= U'9'; }

}  // namespace

std::vector<WordToken> extract_words(std::string_view text) {
  const Text chars = decode(text);
  // Byte offset of each character (and of the end).
  std::vector<std::size_t> offsets;
  offsets.reserve(chars.size() + 1);
  {
    std::size_t at = 0;
    std::string piece;
    for (const char32_t c : chars) {
      offsets.push_back(at);
      piece.clear();
      append_utf8(piece, c);
      at += piece.size();
    }
    offsets.push_back(at);
  }
  std::vector<WordToken> tokens;
  std::size_t i = 0;
  while (i < chars.size()) {
    if (!is_ascii_letter(chars[i]) && !is_apostrophe(chars[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < chars.size() && (is_ascii_letter(chars[end]) || is_apostrophe(chars[end]))) ++end;
    const bool touches = (i > 0 && (is_digit(chars[i - 1]) || is_non_ascii_letter(chars[i - 1]))) ||
                         (end < chars.size() && (is_digit(chars[end]) || is_non_ascii_letter(chars[end])));
    std::size_t first = i;
    std::size_t last = end;
    i = end;
    if (touches) continue;
    while (first < last && is_apostrophe(chars[first])) ++first;
    while (last > first && is_apostrophe(chars[last - 1])) --last;
    if (last - first < 2) continue;
    WordToken token;
    for (std::size_t k = first; k < last; ++k) token.word.push_back(is_apostrophe(chars[k]) ? '\'' : static_cast<char>(chars[k]));
    token.offset = offsets[first];
    token.length = offsets[last] - offsets[first];
    tokens.push_back(std::move(token));
  }
  return tokens;
}

}  // namespace vorlith::spell
