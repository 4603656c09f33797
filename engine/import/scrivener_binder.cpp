#include "engine/import/scrivener_binder.h"

#include "engine/import/import_error.h"
#include "engine/common/text.h"
#include "engine/import/xml_tree.h"

namespace vorlith::engine::import {

namespace {

// Recursion follows the element tree, whose depth parse_xml bounds.
BinderItem item_of(const XmlElement& element) {
  BinderItem item;
  item.uuid = element.attribute("UUID");
  item.type = element.attribute("Type");
  const XmlElement* title = element.child("Title");
  item.title = title ? trim(title->text) : std::string();
  if (item.title.empty()) item.title = "(untitled)";
  if (const XmlElement* meta = element.child("MetaData")) {
    if (const XmlElement* icon = meta->child("IconFileName")) item.icon = trim(icon->text);
  }
  if (const XmlElement* children = element.child("Children")) {
    for (const auto& child : children->children) {
      if (child.name == "BinderItem") item.children.push_back(item_of(child));
    }
  }
  return item;
}

}  // namespace

std::vector<BinderItem> read_binder(std::string_view scrivx) {
  XmlElement root;
  try {
    root = parse_xml(scrivx);
  } catch (const XmlParseError&) {
    throw ImportError(kScrivxUnparsableMessage);
  }
  const XmlElement* binder = root.find("Binder");
  if (!binder) throw ImportError(kNoBinderMessage);
  std::vector<BinderItem> items;
  for (const auto& child : binder->children) {
    if (child.name == "BinderItem") items.push_back(item_of(child));
  }
  return items;
}

}  // namespace vorlith::engine::import
