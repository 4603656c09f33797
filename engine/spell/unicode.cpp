/*
 * Converts between UTF-8 bytes and Text code points, and supplies the case mapping, casing tests,
 * trimming and letter test the checker relies on. decode and append_utf8 form a round trip even
 * for invalid input: a byte outside any valid sequence becomes kRawByteBase plus the byte, and
 * encoding writes that byte back unchanged. Case mapping changes one code point into one code
 * point over a fixed set of ranges, so lengths never change. Most functions that take a string
 * take an ASCII fast path before decoding.
 */
#include "engine/spell/unicode.h"

#include "engine/common/utf8.h"

namespace vorlith::spell {

namespace {

// An invalid byte b (0x80..0xFF) decodes to 0xDC00 + b, so 0xDC80..0xDCFF. For example, a stray
// 0xFF becomes 0xDCFF, and append_utf8 writes it back as the single byte 0xFF. is_non_ascii_letter
// counts this range as letters.
constexpr char32_t kRawByteBase = 0xDC00;

}  // namespace

// The byte count bounds the code point count, so the output is sized to it and the ASCII prefix is
// filled in place. If a non-ASCII byte appears, the output is cut back to that prefix and the rest
// is appended one code point at a time.
Text decode(std::string_view s) {
  Text out;
  out.resize(s.size());
  std::size_t i = 0;
  for (; i < s.size() && static_cast<unsigned char>(s[i]) < 0x80; ++i) out[i] = static_cast<unsigned char>(s[i]);
  if (i == s.size()) return out;
  out.resize(i);
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    char32_t c = 0;
    // A returned length of 0 is treated as an invalid sequence, and only that one byte is consumed
    // before decoding resumes.
    if (const std::size_t n = engine::utf8_sequence(s, i, c); n > 0) {
      out.push_back(c);
      i += n;
    } else {
      out.push_back(kRawByteBase + b);
      ++i;
    }
  }
  return out;
}

void append_utf8(std::string& out, char32_t c) {
  // Only the offsets 0x80..0xFF are mapped back, because decode never raw-maps an ASCII byte.
  if (c >= kRawByteBase + 0x80 && c <= kRawByteBase + 0xFF) {
    out.push_back(static_cast<char>(c - kRawByteBase));
  } else {
    engine::append_utf8(out, c);
  }
}

// Reuses the caller's buffer, so callers in loops avoid a new allocation per candidate. The ASCII
// prefix is written in place, and the rest is appended after the buffer is cut back.
void encode_into(std::u32string_view text, std::string& out) {
  out.resize(text.size());
  std::size_t i = 0;
  for (; i < text.size() && text[i] < 0x80; ++i) out[i] = static_cast<char>(text[i]);
  if (i == text.size()) return;
  out.resize(i);
  for (; i < text.size(); ++i) append_utf8(out, text[i]);
}

std::string encode(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  encode_into(text, out);
  return out;
}

bool is_ascii(std::string_view s) {
  for (const char ch : s)
    if (static_cast<unsigned char>(ch) >= 0x80) return false;
  return true;
}

// Counts code points, with each invalid byte counting as one.
std::size_t length(std::string_view s) {
  if (is_ascii(s)) return s.size();
  return decode(s).size();
}

// Maps one code point to one code point using fixed offsets, for example 'A' (0x41) plus 32 gives
// 'a' (0x61). In the ranges tested by parity, capitals and small letters alternate: 0x100 is even
// and maps to 0x101. Anything outside the listed ranges is returned unchanged.
char32_t to_lower(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
  if (c < 0xC0) return c;
  // 0xD7 sits inside this range but is returned as it is.
  if (c <= 0xDE) return c == 0xD7 ? c : c + 32;
  if (c < 0x100) return c;
  if (c <= 0x137) return c == 0x130 ? U'i' : (c % 2 == 0 ? c + 1 : c);
  if (c >= 0x139 && c <= 0x148) return c % 2 == 1 ? c + 1 : c;
  if (c >= 0x14A && c <= 0x177) return c % 2 == 0 ? c + 1 : c;
  if (c == 0x178) return 0xFF;
  if (c >= 0x179 && c <= 0x17E) return c % 2 == 1 ? c + 1 : c;
  if (c == 0x386) return 0x3AC;
  if (c >= 0x388 && c <= 0x38A) return c + 37;
  if (c == 0x38C) return 0x3CC;
  if (c == 0x38E || c == 0x38F) return c + 63;
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  if (c >= 0x460 && c <= 0x481) return c % 2 == 0 ? c + 1 : c;
  if (c >= 0x48A && c <= 0x4BF) return c % 2 == 0 ? c + 1 : c;
  if (c >= 0x1E00 && c <= 0x1E95) return c % 2 == 0 ? c + 1 : c;
  if (c >= 0x1EA0 && c <= 0x1EFF) return c % 2 == 0 ? c + 1 : c;
  return c;
}

// Mirrors to_lower, but not as an exact inverse. to_lower(0x130) gives 'i', and to_upper('i')
// gives 'I', not 0x130. Likewise 0x131 maps to 'I', so two code points share one capital.
char32_t to_upper(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
  if (c < 0xE0) return c;
  if (c <= 0xFE) return c == 0xF7 ? c : c - 32;
  if (c == 0xFF) return 0x178;
  // From 0x101 on, odd code points drop to the even one below; 0x100 itself has no lower neighbour
  // to take.
  if (c <= 0x137) return c == 0x131 ? U'I' : (c % 2 == 1 && c > 0x100 ? c - 1 : c);
  if (c >= 0x13A && c <= 0x148) return c % 2 == 0 ? c - 1 : c;
  if (c >= 0x14B && c <= 0x177) return c % 2 == 1 ? c - 1 : c;
  if (c >= 0x17A && c <= 0x17E) return c % 2 == 0 ? c - 1 : c;
  if (c == 0x3AC) return 0x386;
  if (c >= 0x3AD && c <= 0x3AF) return c - 37;
  if (c == 0x3CC) return 0x38C;
  if (c == 0x3CD || c == 0x3CE) return c - 63;
  // 0x3C2 also maps to 0x3A3. to_lower skips 0x3A2 and sends 0x3A3 to 0x3C3, so two small forms
  // share one capital.
  if (c == 0x3C2) return 0x3A3;
  if (c >= 0x3B1 && c <= 0x3CB) return c - 32;
  if (c >= 0x430 && c <= 0x44F) return c - 32;
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  if (c >= 0x461 && c <= 0x481) return c % 2 == 1 ? c - 1 : c;
  if (c >= 0x48B && c <= 0x4BF) return c % 2 == 1 ? c - 1 : c;
  if (c >= 0x1E01 && c <= 0x1E95) return c % 2 == 1 ? c - 1 : c;
  if (c >= 0x1EA1 && c <= 0x1EFF) return c % 2 == 1 ? c - 1 : c;
  return c;
}

Text lower(std::u32string_view s) {
  Text out(s);
  for (auto& c : out) c = to_lower(c);
  return out;
}

Text upper(std::u32string_view s) {
  Text out(s);
  for (auto& c : out) c = to_upper(c);
  return out;
}

// Lowers everything, then uppercases the original first character, so "hELLO" becomes "Hello".
Text capitalised(std::u32string_view s) {
  Text out = lower(s);
  if (!out.empty()) out[0] = to_upper(s[0]);
  return out;
}

// Bytes that are not valid UTF-8 survive the decode and encode round trip unchanged.
std::string lower(std::string_view s) {
  if (is_ascii(s)) {
    std::string out(s);
    for (auto& ch : out)
      if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
    return out;
  }
  return encode(lower(decode(s)));
}

std::string upper(std::string_view s) {
  if (is_ascii(s)) {
    std::string out(s);
    for (auto& ch : out)
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
    return out;
  }
  return encode(upper(decode(s)));
}

// The ASCII path uppercases the first byte only when it is a to z, so "1abc" stays as it is.
std::string capitalised(std::string_view s) {
  if (is_ascii(s)) {
    std::string out = lower(s);
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 32);
    return out;
  }
  return encode(capitalised(decode(s)));
}

// Characters without case leave both flags set, so "123" and the empty string are Lower. A single
// capital such as "H" is Upper, because that test runs before Sentence. s[0] is safe to read
// because an empty string has already returned Lower.
Casing casing_of(std::u32string_view s) {
  bool lower_all = true;
  bool upper_all = true;
  for (const char32_t c : s) {
    if (to_lower(c) != c) lower_all = false;
    if (to_upper(c) != c) upper_all = false;
  }
  if (lower_all) return Casing::Lower;
  if (upper_all) return Casing::Upper;
  bool rest_lower = true;
  for (std::size_t i = 1; i < s.size(); ++i)
    if (to_lower(s[i]) != s[i]) rest_lower = false;
  if (is_upper(s[0]) && rest_lower) return Casing::Sentence;
  return Casing::Mixed;
}

// Empty input and text without cased letters both count as all upper.
bool is_all_upper(std::string_view s) {
  if (is_ascii(s)) {
    for (const char ch : s)
      if (ch >= 'a' && ch <= 'z') return false;
    return true;
  }
  for (const char32_t c : decode(s))
    if (to_upper(c) != c) return false;
  return true;
}

// Unlike casing_of, a lone capital such as "A" counts as capitalised here, and so does a capital
// followed by digits. Later characters are checked only for not being upper case.
bool is_capitalised(std::string_view s) {
  if (s.empty()) return false;
  if (is_ascii(s)) {
    if (!(s[0] >= 'A' && s[0] <= 'Z')) return false;
    for (std::size_t i = 1; i < s.size(); ++i)
      if (s[i] >= 'A' && s[i] <= 'Z') return false;
    return true;
  }
  const Text t = decode(s);
  if (!is_upper(t[0])) return false;
  for (std::size_t i = 1; i < t.size(); ++i)
    if (is_upper(t[i])) return false;
  return true;
}

namespace {

bool is_space(char32_t c) {
  return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
         c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

// The code point that starts at i, with its length; invalid bytes count as one.
char32_t code_point_at(std::string_view s, std::size_t i, std::size_t& n) {
  char32_t c = 0;
  n = engine::utf8_sequence(s, i, c);
  if (n > 0) return c;
  n = 1;
  // The same raw mapping as decode, so an invalid byte is never taken for a space and trimming
  // stops at it.
  return kRawByteBase + static_cast<unsigned char>(s[i]);
}

}  // namespace

// Returns a view into s, so s must outlive the result. The fast path returns s untouched when both
// end bytes are printable ASCII other than space.
std::string_view trim(std::string_view s) {
  if (s.empty()) return s;
  {
    const auto first = static_cast<unsigned char>(s.front());
    const auto last = static_cast<unsigned char>(s.back());
    if (first > 0x20 && first < 0x80 && last > 0x20 && last < 0x80) return s;
  }
  std::size_t begin = 0;
  while (begin < s.size()) {
    std::size_t n = 1;
    const char32_t c = code_point_at(s, begin, n);
    if (!is_space(c)) break;
    begin += n;
  }
  std::size_t end = s.size();
  while (end > begin) {
    // Step back to the start of the last code point.
    std::size_t start = end - 1;
    while (start > begin && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80 && end - start < 4) --start;
    std::size_t n = 1;
    const char32_t c = code_point_at(s, start, n);
    // If decoding from that start does not end exactly at end, for example at stray continuation
    // bytes, trimming stops and those bytes stay.
    if (start + n != end || !is_space(c)) break;
    end = start;
  }
  return s.substr(begin, end - begin);
}

// Returns false for every ASCII code point, so ASCII letters must be tested separately. Combining
// marks and the raw invalid-byte range count as letters, so a word containing them is not split.
bool is_non_ascii_letter(char32_t c) {
  if (c < 0x80) return false;
  if (c == 0xAA || c == 0xB5 || c == 0xBA) return true;
  if (c >= 0xC0 && c <= 0x2C1) return c != 0xD7 && c != 0xF7;
  if (c >= 0x2C6 && c <= 0x2D1) return true;
  if (c >= 0x2E0 && c <= 0x2E4) return true;
  if (c >= 0x300 && c <= 0x36F) return true;  // combining marks
  if (c >= 0x370 && c <= 0x3FF) return c != 0x375 && c != 0x37E && c != 0x384 && c != 0x385 && c != 0x387;
  if (c >= 0x400 && c <= 0x52F) return c != 0x482;
  if (c >= 0x531 && c <= 0x587) return true;
  if (c >= 0x591 && c <= 0x5F2) return true;
  if (c >= 0x610 && c <= 0x6FF) return !(c >= 0x660 && c <= 0x66D) && c != 0x6D4;
  if (c >= 0x900 && c <= 0xDFF) return true;  // Indic scripts
  if (c >= 0xE00 && c <= 0xFFF) return true;  // Thai, Lao, Tibetan
  if (c >= 0x10A0 && c <= 0x10FF) return true;
  if (c >= 0x1100 && c <= 0x11FF) return true;
  if (c >= 0x1AB0 && c <= 0x1AFF) return true;
  if (c >= 0x1D00 && c <= 0x1FFF) return true;  // phonetic, Latin and Greek extended
  if (c >= 0x20D0 && c <= 0x20FF) return true;  // combining marks for symbols
  if (c >= 0x2C00 && c <= 0x2DFF) return true;
  if (c >= 0x3040 && c <= 0x30FF) return true;
  if (c >= 0x3400 && c <= 0x9FFF) return true;
  if (c >= 0xA000 && c <= 0xA4CF) return true;
  if (c >= 0xA640 && c <= 0xA69F) return true;
  if (c >= 0xA720 && c <= 0xA7FF) return true;
  if (c >= 0xAC00 && c <= 0xD7A3) return true;
  if (c >= 0xDC80 && c <= 0xDCFF) return true;  // raw invalid bytes
  if (c >= 0xF900 && c <= 0xFAFF) return true;
  if (c >= 0xFB00 && c <= 0xFDFF) return true;
  if (c >= 0xFE20 && c <= 0xFE2F) return true;
  if (c >= 0xFE70 && c <= 0xFEFC) return true;
  if (c >= 0xFF21 && c <= 0xFF3A) return true;
  if (c >= 0xFF41 && c <= 0xFF5A) return true;
  if (c >= 0x10000 && c <= 0x1FFFF) return !(c >= 0x1F000 && c <= 0x1FBFF);  // not emoji and symbols
  if (c >= 0x20000 && c <= 0x3FFFF) return true;
  return false;
}

}  // namespace vorlith::spell
