/*
 * Parses a printed page with libxml2's forgiving HTML parser and walks every element, collecting
 * one readable message per problem instead of stopping at the first. Audit carries the problem
 * list, the number of script elements and whether a matching policy meta was seen. element() fills
 * these during walk(). finish() must run last because it adds the script-count and policy checks,
 * which need the whole page.
 */
#include "engine/export/testing/html_audit.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <regex>
#include <set>

#include "engine/export/print_page.h"

namespace vorlith::engine::exporting::testing {

namespace {

std::string name_of(const xmlNode* node) { return node->name ? reinterpret_cast<const char*>(node->name) : ""; }

std::string content_of(const xmlNode* node) {
  // xmlNodeGetContent hands back an allocated copy, which is copied into the string before it is
  // released.
  xmlChar* content = xmlNodeGetContent(node);
  std::string text = content ? reinterpret_cast<const char*>(content) : "";
  xmlFree(content);
  return text;
}

class Audit {
 public:
  // Siblings are looped and children recursed into; text and comment nodes are skipped together
  // with anything below them.
  void walk(const xmlNode* node) {
    for (; node; node = node->next) {
      if (node->type != XML_ELEMENT_NODE) continue;
      element(node);
      walk(node->children);
    }
  }

  std::vector<std::string> finish() {
    // Exactly one script is required, so a page with none and a page with two both fail.
    if (scripts_ != 1) problems_.push_back("scripts: " + std::to_string(scripts_));
    if (!policy_) problems_.push_back("no Content-Security-Policy meta");
    return problems_;
  }

 private:
  void element(const xmlNode* node) {
    static const std::set<std::string> kAllowed = {
        "html", "head", "meta", "title", "style",      "script", "body", "header", "main",  "section", "article",
        "h1",   "h2",   "h3",   "h4",    "h5",         "p",      "br",   "strong", "b",     "em",      "i",
        "u",    "ul",   "ol",   "li",    "blockquote", "div",    "span", "table",  "thead", "tbody",   "tr",
        "th",   "td",   "dl",   "dt",    "dd",         "svg",    "rect", "text",   "line",  "path",    "circle"};
    const std::string name = name_of(node);
    if (!kAllowed.count(name)) problems_.push_back("element <" + name + ">");
    if (name == "script") {
      ++scripts_;
      if (content_of(node) != print_script()) problems_.push_back("a script other than the print script");
    }
    if (name == "style") {
      const std::string css = content_of(node);
      if (css.find("@import") != std::string::npos) problems_.push_back("@import in the style sheet");
      std::size_t at = 0;
      while ((at = css.find("url(", at)) != std::string::npos) {
        // Every url( must start the 20-byte prefix url(data:font/woff2;. Stepping 4 past each
        // match lets the search go on to the next one.
        if (css.compare(at, 20, "url(data:font/woff2;") != 0) problems_.push_back("a url() that is not a data: font");
        at += 4;
      }
    }
    for (const xmlAttr* attr = node->properties; attr; attr = attr->next) {
      const std::string attribute = reinterpret_cast<const char*>(attr->name);
      const std::string value = content_of(reinterpret_cast<const xmlNode*>(attr));
      // This is a prefix test, so any attribute whose name begins with on is reported.
      if (attribute.rfind("on", 0) == 0) problems_.push_back("event handler " + attribute + " on <" + name + ">");
      if (attribute == "href" || attribute == "src" || attribute == "data" || attribute == "action" ||
          attribute == "xlink:href") {
        problems_.push_back("link attribute " + attribute);
      }
      if (value.find("javascript:") != std::string::npos) problems_.push_back("javascript: in " + attribute);
      // regex_match covers the whole value, so the style must be exactly one border-left-color
      // declaration with nothing before or after it.
      if (attribute == "style" && !std::regex_match(value, std::regex("border-left-color:#[0-9a-fA-F]{6}"))) {
        problems_.push_back("inline style '" + value + "'");
      }
      if ((attribute == "fill" || attribute == "stroke") && value != "none" &&
          !std::regex_match(value, std::regex("#[0-9a-fA-F]{6}"))) {
        problems_.push_back(attribute + " '" + value + "'");
      }
      if (name == "meta" && attribute == "content" && value.find("default-src") != std::string::npos) {
        // Each meta whose content mentions default-src overwrites policy_, so a later policy that
        // differs turns an earlier match back into a failure.
        policy_ = value == print_content_security_policy();
        if (!policy_) problems_.push_back("a different content policy: " + value);
      }
    }
  }

  std::vector<std::string> problems_;
  int scripts_ = 0;
  bool policy_ = false;
};

}  // namespace

std::vector<std::string> html_audit(const std::string& html) {
  // With recovery on and messages silenced, malformed markup is still audited; only a null
  // document is reported as unparsable.
  const int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET;
  xmlDoc* doc = htmlReadMemory(html.data(), static_cast<int>(html.size()), nullptr, "UTF-8", options);
  if (!doc) return {"not parsable"};
  Audit audit;
  audit.walk(xmlDocGetRootElement(doc));
  xmlFreeDoc(doc);
  return audit.finish();
}

}  // namespace vorlith::engine::exporting::testing
