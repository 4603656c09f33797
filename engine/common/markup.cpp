/*
 * Escapes and cleans text for XML, HTML and Markdown output, and reverses the HTML escaping. XML
 * and HTML escaping share escape_with, which copies printable ASCII through a switch and decodes
 * everything else as UTF-8. It drops what XML cannot carry and lets a caller-given function write
 * some code points its own way.
 */
#include "engine/common/markup.h"

#include <utility>

#include "engine/common/utf8.h"

namespace vorlith::engine {

namespace {

bool allowed_in_xml(char32_t c) {
  if (c == 0x9 || c == 0xA || c == 0xD) return true;
  if (c < 0x20) return false;
  return c != 0xFFFE && c != 0xFFFF;
}

// `extra` may write a code point its own way (returning true) before the default.
template <typename Extra>
std::string escape_with(std::string_view text, std::string_view apostrophe, Extra&& extra) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    // Only 0x20 to 0x7F take this path. Tab, line feed and carriage return are below 0x20, so they
    // reach `extra`, which is how the attribute form can turn them into references.
    if (b >= 0x20 && b < 0x80) {
      // Fast path for the printable ASCII that makes up most prose.
      switch (b) {
        case '&':
          out += "&amp;";
          break;
        case '<':
          out += "&lt;";
          break;
        case '>':
          out += "&gt;";
          break;
        case '"':
          out += "&quot;";
          break;
        case '\'':
          out += apostrophe;
          break;
        default:
          out += static_cast<char>(b);
      }
      ++i;
      continue;
    }
    const char32_t c = next_code_point(text, i);
    // A dropped code point writes nothing; a malformed byte arrives as U+FFFD, which is allowed
    // and is written.
    if (!allowed_in_xml(c)) continue;
    if (!extra(out, c)) append_utf8(out, c);
  }
  return out;
}

constexpr auto kNoExtra = [](std::string&, char32_t) { return false; };

}  // namespace

std::string xml_clean(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = next_code_point(text, i);
    if (allowed_in_xml(c)) append_utf8(out, c);
  }
  return out;
}

std::string xml_escape(std::string_view text) { return escape_with(text, "&apos;", kNoExtra); }

std::string html_escape(std::string_view text) { return escape_with(text, "&#39;", kNoExtra); }

std::string xml_escape_attribute_lines(std::string_view text) {
  return escape_with(text, "&apos;", [](std::string& out, char32_t c) {
    if (c == '\n')
      out += "&#10;";
    else if (c == '\r')
      out += "&#13;";
    else if (c == '\t')
      out += "&#9;";
    else
      return false;
    return true;
  });
}

std::string html_unescape(std::string_view text) {
  static constexpr std::pair<std::string_view, char> kReferences[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}, {"&apos;", '\''}};
  std::string out;
  out.reserve(text.size());
  // A single left-to-right pass whose output is never scanned again: "&amp;lt;" becomes "&lt;",
  // not "<".
  for (std::size_t i = 0; i < text.size();) {
    bool replaced = false;
    if (text[i] == '&') {
      for (const auto& [reference, c] : kReferences) {
        if (text.substr(i, reference.size()) == reference) {
          out += c;
          i += reference.size();
          replaced = true;
          break;
        }
      }
    }
    // An ampersand that starts no listed reference, such as "&nbsp;", is copied as a plain byte.
    if (!replaced) out += text[i++];
  }
  return out;
}

std::string markdown_escape(std::string_view text, bool html_only) {
  constexpr std::string_view kMarkdown = "\\`*_[]<>#|~";
  constexpr std::string_view kHtml = "<>";
  const std::string_view special = html_only ? kHtml : kMarkdown;
  std::string out;
  out.reserve(text.size());
  // Byte by byte: every special character is ASCII, and every byte of a multi-byte UTF-8 sequence
  // is 0x80 or above, so such sequences pass unchanged. For example, "*x*" becomes "\*x\*".
  for (const char c : text) {
    if (special.find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

}  // namespace vorlith::engine
