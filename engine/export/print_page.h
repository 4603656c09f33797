#pragma once

#include <string>

// The frame of every printable page (scene grid, visual board, story bible): a
// complete HTML document that opens the print dialog once it has loaded, and
// that may load and run nothing else.
namespace vorlith::engine::exporting {

struct PrintPage {
  std::string title;       // plain text; escaped here
  std::string page_rule;   // "@page{…}": paper size and margins
  std::string style;       // the page's own style sheet (no document text in it)
  std::string body;        // already escaped or sanitised HTML
  bool marcellus = false;  // carries the Marcellus font as a data: URL
};

// The one script of a printed page: it asks for the print dialog once the page
// and its fonts are ready.
const std::string& print_script();

// default-src 'none'; only inline styles, data: images and fonts, and the print
// script by its SHA-256 hash.
std::string print_content_security_policy();

std::string print_page_html(const PrintPage& page);

}  // namespace vorlith::engine::exporting
