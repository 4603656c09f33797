/*
 * Text helpers for the exporters. to_upper decodes UTF-8 one code point at a time, maps it through
 * a small case table and re-encodes it. is_hex_colour and safe_colour admit only the #rrggbb form,
 * and with_thousands groups digits with commas.
 */
#include "engine/export/text_util.h"

#include "engine/common/utf8.h"

#include <cctype>
#include <cstdint>

namespace vorlith::engine::exporting {

namespace {

// Anything no rule covers comes back unchanged. é, for example, falls in the range checked right
// after ASCII and drops by 32 to É.
char32_t upper(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if (c < 0x80) return c;
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x17F) {
    // Latin Extended-A alternates capital/small, with a shifted run in the middle.
    const bool shifted = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    // In the shifted runs, capitals sit on odd code points and small letters on even ones, the
    // reverse of the rest of the block.
    if (shifted) return (c % 2 == 0) ? c - 1 : c;
    if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    return (c % 2 == 1) ? c - 1 : c;
  }
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 32;
  if (c >= 0x430 && c <= 0x44F) return c - 32;
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  return c;
}

}  // namespace

std::string to_upper(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      out += static_cast<char>(b >= 'a' && b <= 'z' ? b - 32 : b);
      ++i;
      continue;
    }
    // ß is matched on its two UTF-8 bytes before decoding and becomes SS, as when straße turns
    // into STRASSE.
    if (text.substr(i, 2) == "\xC3\x9F") {  // ß has no single capital in titles
      out += "SS";
      i += 2;
      continue;
    }
    append_utf8(out, upper(next_code_point(text, i)));
  }
  return out;
}

bool is_hex_colour(std::string_view value) {
  if (value.size() != 7 || value[0] != '#') return false;
  for (std::size_t i = 1; i < 7; ++i) {
    if (!std::isxdigit(static_cast<unsigned char>(value[i]))) return false;
  }
  return true;
}

std::string safe_colour(std::string_view value, std::string_view fallback) {
  return std::string(is_hex_colour(value) ? value : fallback);
}

std::string with_thousands(long long value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  std::string out;
  const std::size_t n = digits.size();
  // A comma goes before each digit that has a multiple of three digits after it. For 1234567, n is
  // 7, so commas land before i 1 and i 4.
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return value < 0 ? "-" + out : out;
}

}  // namespace vorlith::engine::exporting
