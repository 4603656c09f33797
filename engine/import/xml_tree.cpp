#include "engine/import/xml_tree.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <climits>
#include <mutex>

namespace vorlith::engine::import {

namespace {

struct ParserContextDeleter {
  void operator()(xmlParserCtxt* context) const { xmlFreeParserCtxt(context); }
};
struct DocumentDeleter {
  void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};

// Set from the parser's callbacks: the document declared a DOCTYPE.
struct RefusalFlag {
  bool refused = false;
};

void refuse_doctype(void* user_data, const xmlChar*, const xmlChar*, const xmlChar*) {
  auto* context = static_cast<xmlParserCtxt*>(user_data);
  static_cast<RefusalFlag*>(context->_private)->refused = true;
  xmlStopParser(context);
}

void refuse_entity(void* user_data, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {
  auto* context = static_cast<xmlParserCtxt*>(user_data);
  static_cast<RefusalFlag*>(context->_private)->refused = true;
  xmlStopParser(context);
}

// The parser reports through these as well as through its return value; the
// reader says what went wrong itself, so nothing goes to the terminal.
void silent_generic(void*, const char*, ...) {}
void silent_structured(void*, xmlErrorPtr) {}

std::string text_of(const xmlChar* value) { return value ? reinterpret_cast<const char*>(value) : ""; }

XmlElement convert(const xmlNode* node, std::size_t depth) {
  if (depth > kMaxXmlDepth) throw XmlParseError("the document is nested too deeply", XmlParseError::Cause::TooDeep);
  XmlElement element;
  element.name = text_of(node->name);
  for (const xmlAttr* attribute = node->properties; attribute; attribute = attribute->next) {
    xmlChar* value = xmlNodeListGetString(node->doc, attribute->children, 1);
    element.attributes.emplace(text_of(attribute->name), text_of(value));
    xmlFree(value);
  }
  for (const xmlNode* child = node->children; child; child = child->next) {
    if (child->type == XML_ELEMENT_NODE) {
      element.children.push_back(convert(child, depth + 1));
    } else if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
      element.text += text_of(child->content);
    } else if (child->type == XML_ENTITY_REF_NODE || child->type == XML_DTD_NODE) {
      throw XmlParseError("entity references are not accepted");
    }
  }
  return element;
}

}  // namespace

std::string XmlElement::attribute(std::string_view key) const {
  const auto it = attributes.find(key);
  return it == attributes.end() ? std::string() : it->second;
}

const XmlElement* XmlElement::child(std::string_view child_name) const {
  for (const auto& element : children) {
    if (element.name == child_name) return &element;
  }
  return nullptr;
}

const XmlElement* XmlElement::find(std::string_view element_name) const {
  // Breadth is unbounded but depth is not: the tree was checked when it was built.
  if (name == element_name) return this;
  for (const auto& element : children) {
    if (const XmlElement* found = element.find(element_name)) return found;
  }
  return nullptr;
}

XmlElement parse_xml(std::string_view text) {
  if (text.size() > kMaxXmlBytes) throw XmlParseError("the document is too large");
  static std::once_flag initialised;
  std::call_once(initialised, [] { xmlInitParser(); });

  xmlSetGenericErrorFunc(nullptr, silent_generic);
  xmlSetStructuredErrorFunc(nullptr, silent_structured);
  std::unique_ptr<xmlParserCtxt, ParserContextDeleter> context(xmlNewParserCtxt());
  if (!context) throw XmlParseError("out of memory");
  RefusalFlag flag;
  context->_private = &flag;
  context->sax->internalSubset = refuse_doctype;
  context->sax->externalSubset = refuse_doctype;
  context->sax->entityDecl = refuse_entity;
  // No network, no DTD loading, no entity substitution; the default depth limit
  // of the parser stays on (no XML_PARSE_HUGE).
  const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA;
  std::unique_ptr<xmlDoc, DocumentDeleter> document(
      xmlCtxtReadMemory(context.get(), text.data(), static_cast<int>(text.size()), nullptr, nullptr, options));
  if (flag.refused) throw XmlParseError("documents with a DOCTYPE are not accepted");
  if (!document || !context->wellFormed) {
    // The parser's own depth limit (deeper than ours) ends the parse as an error.
    const char* message = context->lastError.message;
    if (message && std::string_view(message).find("depth") != std::string_view::npos) {
      throw XmlParseError("the document is nested too deeply", XmlParseError::Cause::TooDeep);
    }
    throw XmlParseError("the document is not well-formed XML");
  }
  const xmlNode* root = xmlDocGetRootElement(document.get());
  if (!root) throw XmlParseError("the document has no root element");
  return convert(root, 0);
}

}  // namespace vorlith::engine::import
