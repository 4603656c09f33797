#pragma once

#include <string>
#include <string_view>

// Escaping text for the markup languages the engine writes (XML, HTML) and reads
// into the project (HTML built from imported text).
namespace vorlith::engine {

// Removes what XML 1.0 cannot carry (control characters other than tab, line feed
// and carriage return, U+FFFE/U+FFFF, lone surrogates) and replaces malformed
// UTF-8 with U+FFFD, so no document text can make a file unreadable.
std::string xml_clean(std::string_view text);

// Cleans and escapes for XML element content and attribute values alike
// (&, <, >, double and single quotes).
std::string xml_escape(std::string_view text);

// As xml_escape, with line breaks kept as character references, for attributes
// whose value is multi-line text (an attribute parser would fold them to spaces).
std::string xml_escape_attribute_lines(std::string_view text);

// As xml_escape with the apostrophe as "&#39;", the form every HTML parser knows,
// for HTML the project stores.
std::string html_escape(std::string_view text);

// The reverse of html_escape (and xml_escape) for text that came from them: the
// five references back to & < > " '; anything else stays as it is.
std::string html_unescape(std::string_view text);

// Text placed into Markdown that must read as itself: a backslash before each
// character Markdown or inline HTML give a meaning (\ ` * _ [ ] < > # | ~), so no
// title or name can open a tag, a link or emphasis in a viewer. (An ampersand can
// only spell a character reference, which a viewer shows as text.) `html_only`
// escapes just < and >, for prose whose Markdown-looking characters are meant.
std::string markdown_escape(std::string_view text, bool html_only = false);

}  // namespace vorlith::engine
