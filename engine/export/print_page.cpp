#include "engine/export/print_page.h"

#include "engine/export/digest.h"
#include "engine/export/fonts/marcellus.h"
#include "engine/export/text_util.h"

namespace vorlith::engine::exporting {

const std::string& print_script() {
  static const std::string script =
      "window.addEventListener(\"load\",function(){"
      "var ready=document.fonts?document.fonts.ready:Promise.resolve();"
      "ready.then(function(){window.print();});});";
  return script;
}

std::string print_content_security_policy() {
  // A page saved on disk and opened by the default browser is outside the
  // application's own policy: it carries its own, and allows the one script it
  // needs by hash rather than every inline script.
  static const std::string policy =
      "default-src 'none'; style-src 'unsafe-inline'; img-src data:; font-src data:; "
      "script-src 'sha256-" +
      sha256_base64(print_script()) + "'; base-uri 'none'; form-action 'none'";
  return policy;
}

std::string print_page_html(const PrintPage& page) {
  std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  html += "<meta http-equiv=\"Content-Security-Policy\" content=\"" + print_content_security_policy() + "\">\n";
  html += "<title>" + xml_escape(page.title) + "</title>\n<style>\n";
  if (page.marcellus) html += marcellus_font_face();
  html += page.page_rule + "\n" + page.style + "</style>\n";
  html += "<script>" + print_script() + "</script>\n</head>\n<body>\n" + page.body + "</body>\n</html>\n";
  return html;
}

}  // namespace vorlith::engine::exporting
