/*
 * Parses an XML document with libxml2 and copies it into a self-contained XmlElement tree, so the
 * parser's structures are freed before the function returns. A DOCTYPE or entity declaration sets
 * a flag through the context's _private pointer and stops the parser, and the parser's own error
 * output is silenced. The copy runs without recursion and enforces kMaxXmlDepth. find relies on
 * walk_tree for its non-recursive document-order search.
 */
#include "engine/import/xml_tree.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <climits>
#include <mutex>
#include <vector>

#include "engine/import/tree_walk.h"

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
  // _private is set to a RefusalFlag in parse_xml before parsing starts.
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

void read_attributes(const xmlNode* node, XmlElement& element) {
  for (const xmlAttr* attribute = node->properties; attribute; attribute = attribute->next) {
    xmlChar* value = xmlNodeListGetString(node->doc, attribute->children, 1);
    // The map's emplace keeps the first value when a name repeats.
    element.attributes.emplace(text_of(attribute->name), text_of(value));
    xmlFree(value);
  }
}

// Copies the parser's tree without recursion: each element's children get their
// room first, so the places they are copied into stay where they are.
XmlElement convert(const xmlNode* root) {
  struct Pending {
    const xmlNode* node;
    XmlElement* element;
    std::size_t depth;
  };
  XmlElement top;
  std::vector<Pending> pending{{root, &top, 0}};
  std::vector<Pending> children;
  while (!pending.empty()) {
    const Pending current = pending.back();
    pending.pop_back();
    // The root is at depth 0, so an element at depth 201 is refused.
    if (current.depth > kMaxXmlDepth) {
      throw XmlParseError("the document is nested too deeply", XmlParseError::Cause::TooDeep);
    }
    XmlElement& element = *current.element;
    element.name = text_of(current.node->name);
    read_attributes(current.node, element);
    std::size_t element_count = 0;
    for (const xmlNode* child = current.node->children; child; child = child->next) {
      if (child->type == XML_ELEMENT_NODE) {
        ++element_count;
      } else if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
        element.text += text_of(child->content);
      } else if (child->type == XML_ENTITY_REF_NODE || child->type == XML_DTD_NODE) {
        throw XmlParseError("entity references are not accepted");
      }
    }
    // Reserving first means the emplace_back calls below never reallocate. Reallocation would move
    // children whose addresses are already queued in pending.
    element.children.reserve(element_count);
    children.clear();
    for (const xmlNode* child = current.node->children; child; child = child->next) {
      if (child->type != XML_ELEMENT_NODE) continue;
      children.push_back({child, &element.children.emplace_back(), current.depth + 1});
    }
    // The children are queued in reverse, so the first child is popped first and elements are
    // filled in document order.
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
  return top;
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
  const XmlElement* found = nullptr;
  walk_tree(*this, [&](const XmlElement& element, std::size_t) {
    if (!found && element.name == element_name) found = &element;
    // Returning false once a match is found stops the walk from descending further. The nodes
    // still queued are popped without being searched.
    return !found;
  });
  return found;
}

XmlElement parse_xml(std::string_view text) {
  // The size check also keeps the static_cast<int> below in range, since 64 MiB is far under
  // INT_MAX.
  if (text.size() > kMaxXmlBytes) throw XmlParseError("the document is too large");
  static std::once_flag initialised;
  // call_once initialises the library a single time, even when several threads parse at once.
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
  // xmlStopParser leaves the document not well-formed, so the flag is checked first to give the
  // DOCTYPE message instead of the generic one.
  if (flag.refused) throw XmlParseError("documents with a DOCTYPE are not accepted");
  if (!document || !context->wellFormed) {
    // The parser's own depth limit (deeper than ours) ends the parse as an error.
    const char* message = context->lastError.message;
    // The parser reports hitting its own depth limit only in its message text, so a message that
    // mentions depth is mapped to the TooDeep cause.
    if (message && std::string_view(message).find("depth") != std::string_view::npos) {
      throw XmlParseError("the document is nested too deeply", XmlParseError::Cause::TooDeep);
    }
    throw XmlParseError("the document is not well-formed XML");
  }
  const xmlNode* root = xmlDocGetRootElement(document.get());
  if (!root) throw XmlParseError("the document has no root element");
  return convert(root);
}

}  // namespace vorlith::engine::import
