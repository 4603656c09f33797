/*
 * Decodes and encodes UTF-8 by its well-formedness rules. utf8_sequence is the single validating
 * decoder; next_code_point and first_invalid_utf8 step through text with it, and append_utf8
 * encodes, replacing what cannot be encoded.
 */
#include "engine/common/utf8.h"

namespace vorlith::engine {

std::size_t utf8_sequence(std::string_view text, std::size_t pos, char32_t& code_point) {
  // pos must be below text.size(), since the lead byte is read before any bound check.
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) {
    code_point = lead;
    return 1;
  }
  std::size_t length = 0;
  char32_t value = 0;
  // Lead bytes 0xC0, 0xC1 and 0xF5 and above can only start overlong or out-of-range forms, so
  // they fall to the last branch and fail. For C3 A9 the value is (0x03 << 6) | 0x29 = 0xE9.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07;
  } else {
    return 0;
  }
  if (pos + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto byte = static_cast<unsigned char>(text[pos + k]);
    if ((byte & 0xC0) != 0x80) return 0;
    value = (value << 6) | (byte & 0x3F);
  }
  // The smallest value each length may carry; below it the form is overlong, as with E0 80 AF,
  // which decodes to 0x2F.
  const char32_t minimum = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  code_point = value;
  return length;
}

char32_t next_code_point(std::string_view text, std::size_t& pos) {
  char32_t code_point = 0;
  const std::size_t length = utf8_sequence(text, pos, code_point);
  if (length == 0) {
    // Advancing a single byte keeps a bad byte from swallowing valid text after it; each bad byte
    // gives its own U+FFFD.
    ++pos;
    return kReplacementCharacter;
  }
  pos += length;
  return code_point;
}

std::size_t first_invalid_utf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
      continue;
    }
    char32_t code_point = 0;
    const std::size_t length = utf8_sequence(text, pos, code_point);
    if (length == 0) return pos;
    pos += length;
  }
  return std::string_view::npos;
}

void append_utf8(std::string& out, char32_t cp) {
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacementCharacter;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

TextPosition position_of(std::string_view text, std::size_t offset) {
  if (offset > text.size()) offset = text.size();
  TextPosition position;
  std::size_t line_start = 0;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++position.line;
      line_start = i + 1;
    }
  }
  // Characters, not bytes: continuation bytes do not start a column.
  for (std::size_t i = line_start; i < offset; ++i) {
    // Columns start at 1, and each byte that is not a continuation byte adds one, so a two-byte
    // character counts once.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++position.column;
  }
  return position;
}

}  // namespace vorlith::engine
