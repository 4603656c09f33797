/*
 * Splits text into word tokens for checking. It works on decoded code points while keeping a
 * running byte offset into the original UTF-8, so each token can point back into the text. Each
 * run of word characters is found first, then dropped whole if a digit sits directly before or
 * after it. A surviving run is trimmed of edge apostrophes and extra characters before its length
 * is tested.
 */
#include "engine/spell/extract.h"

#include "engine/spell/unicode.h"

namespace vorlith::spell {

namespace {

bool is_ascii_letter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
bool is_letter(char32_t c) { return is_ascii_letter(c) || is_non_ascii_letter(c); }
bool is_apostrophe(char32_t c) { return c == U'\'' || c == 0x2019 || c == 0x2018; }
bool is_digit(char32_t c) { return c >= U'0' && c <= U'9'; }

}  // namespace

std::vector<WordToken> extract_words(std::string_view text, std::string_view extra_word_chars) {
  const Text chars = decode(text);
  Text extra;
  // Digits, letters and apostrophes are dropped from the extra set. Letters and apostrophes are
  // handled already, and digits must never join a word.
  for (const char32_t c : decode(extra_word_chars))
    if (!is_digit(c) && !is_letter(c) && !is_apostrophe(c)) extra.push_back(c);
  const auto is_extra = [&](char32_t c) { return extra.find(c) != Text::npos; };
  const auto in_word = [&](char32_t c) { return is_letter(c) || is_apostrophe(c) || is_extra(c); };
  const auto is_edge = [&](char32_t c) { return is_apostrophe(c) || is_extra(c); };

  std::vector<WordToken> tokens;
  std::size_t i = 0;
  std::size_t byte = 0;  // byte offset of chars[i]
  std::string piece;
  // Byte width of one code point, found by re-encoding it. For example, U+2019 takes 3 bytes.
  const auto width = [&](char32_t c) {
    piece.clear();
    append_utf8(piece, c);
    return piece.size();
  };
  while (i < chars.size()) {
    if (!in_word(chars[i])) {
      byte += width(chars[i]);
      ++i;
      continue;
    }
    std::size_t end = i;
    std::size_t end_byte = byte;
    while (end < chars.size() && in_word(chars[end])) end_byte += width(chars[end++]);
    // Only the neighbouring characters are tested. In "21st", the "1" right before "st" makes the
    // whole run skip.
    const bool touches_digit = (i > 0 && is_digit(chars[i - 1])) || (end < chars.size() && is_digit(chars[end]));
    std::size_t first = i;
    std::size_t last = end;
    std::size_t first_byte = byte;
    std::size_t last_byte = end_byte;
    i = end;
    byte = end_byte;
    if (touches_digit) continue;
    while (first < last && is_edge(chars[first])) first_byte += width(chars[first++]);
    while (last > first && is_edge(chars[last - 1])) last_byte -= width(chars[--last]);
    // Runs left with fewer than two characters are dropped, such as "x" or a bare "''" trimmed to
    // nothing.
    if (last - first < 2) continue;
    WordToken token;
    for (std::size_t k = first; k < last; ++k) append_utf8(token.word, is_apostrophe(chars[k]) ? U'\'' : chars[k]);
    // Offset and length cover the trimmed run in the original bytes, typographic apostrophes
    // included. They can therefore differ from the size of token.word, where each apostrophe is
    // one byte.
    token.offset = first_byte;
    token.length = last_byte - first_byte;
    tokens.push_back(std::move(token));
  }
  return tokens;
}

}  // namespace vorlith::spell
