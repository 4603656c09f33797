/*
 * Rebuilds a scene text as HTML made only of a fixed set of bare tags, for the printable pages.
 * Plain text is split into escaped paragraphs line by line. HTML goes through libxml2's recovering
 * parser, and write_node and write_children walk the tree recursively, appending to one output
 * string. Each element is either dropped with its content, written again by name without
 * attributes, turned from div into p, or unwrapped so that only its children remain.
 */
#include "engine/export/safe_html.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <cstring>
#include <memory>

#include "engine/export/scene_text.h"
#include "engine/export/text_util.h"

namespace vorlith::engine::exporting {

namespace {

// Compares the name exactly, case included, with each listed name; a node without a name matches
// nothing.
bool one_of(const xmlNode* node, std::initializer_list<const char*> names) {
  if (!node->name) return false;
  for (const char* name : names) {
    if (std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0) return true;
  }
  return false;
}

// Elements whose content is code, a nested document or a form control, not prose.
bool is_dropped(const xmlNode* node) {
  return one_of(node, {"script", "style", "iframe", "object", "embed", "applet", "frame", "frameset", "noframes",
                       "template", "noscript", "textarea", "select", "svg", "math", "head", "title", "xmp"});
}

bool is_kept(const xmlNode* node) {
  return one_of(node,
                {"p", "br", "strong", "b", "em", "i", "u", "ul", "ol", "li", "blockquote", "h1", "h2", "h3", "h4"});
}

void write_children(const xmlNode* node, std::string& out);

// Comments, processing instructions and other node types fail the element check and vanish.
// Example: <div><a href="x">hi</a></div> gives <p>hi</p>, because the a is unwrapped and its
// attribute is lost.
void write_node(const xmlNode* node, std::string& out) {
  if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
    if (node->content) out += xml_escape(reinterpret_cast<const char*>(node->content));
    return;
  }
  if (node->type != XML_ELEMENT_NODE || is_dropped(node)) return;
  if (one_of(node, {"br"})) {
    out += "<br>";
    return;
  }
  const char* tag = is_kept(node) ? reinterpret_cast<const char*>(node->name) : one_of(node, {"div"}) ? "p" : nullptr;
  if (tag) out += std::string("<") + tag + ">";
  write_children(node, out);
  if (tag) out += std::string("</") + tag + ">";
}

void write_children(const xmlNode* node, std::string& out) {
  for (const xmlNode* child = node->children; child; child = child->next) write_node(child, out);
}

struct DocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

}  // namespace

std::string safe_scene_html(std::string_view scene_text) {
  if (trim(scene_text).empty()) return {};
  std::string out;
  if (!is_html(scene_text)) {
    std::size_t start = 0;
    // The <= bound lets the text after the last newline be read too; a trailing newline only adds
    // an empty line, which is skipped.
    while (start <= scene_text.size()) {
      std::size_t end = scene_text.find('\n', start);
      if (end == std::string_view::npos) end = scene_text.size();
      const std::string line = trim(scene_text.substr(start, end - start));
      if (!line.empty()) out += "<p>" + xml_escape(line) + "</p>";
      start = end + 1;
    }
    return out;
  }
  // Recover from broken markup, stay silent on errors and never fetch anything over the network
  // while parsing.
  const int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET;
  std::unique_ptr<xmlDoc, DocFree> doc(
      htmlReadMemory(scene_text.data(), static_cast<int>(scene_text.size()), nullptr, "UTF-8", options));
  if (!doc) return {};
  const xmlNode* root = xmlDocGetRootElement(doc.get());
  if (!root) return {};
  // The parser wraps a fragment in html > body; only the body's content is the scene.
  for (const xmlNode* child = root->children; child; child = child->next) {
    if (child->type == XML_ELEMENT_NODE && one_of(child, {"body"})) {
      write_children(child, out);
    } else {
      write_node(child, out);
    }
  }
  return out;
}

}  // namespace vorlith::engine::exporting
