/*
 * Reads the binder of a Scrivener .scrivx project into a tree of BinderItem. read_binder parses
 * the XML and turns a parse failure or a missing Binder element into an ImportError. It then
 * collects label colours and walks the BinderItem elements under Binder and their Children without
 * recursion. describe fills each item's id, type, title, icon, label colour and compile flag from
 * attributes, MetaData or direct children.
 */
#include "engine/import/scrivener_binder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/import/import_error.h"
#include "engine/common/text.h"
#include "engine/import/xml_tree.h"

namespace vorlith::engine::import {

namespace {

using LabelColors = std::map<std::string, std::string>;  // label id -> "#rrggbb"

// A label colour as the .scrivx writes it: three fractions "0.5 0.25 1" (red,
// green, blue), or already "#rrggbb".
std::string color_of(std::string_view written) {
  // Fractions are clamped to 0..1, scaled by 255 and rounded. For example, "0.5 0.25 1" gives 128,
  // 64 and 255, so "#8040ff". Anything that is not three finite numbers gives "", and that label
  // is left out.
  const std::string text = trim(written);
  if (text.size() == 7 && text[0] == '#') return lower_ascii(text);
  std::istringstream parts(text);
  double channel[3];
  for (double& value : channel) {
    if (!(parts >> value) || !std::isfinite(value)) return {};
  }
  // Room for "#", six digits and the terminator; the clamp keeps each channel at two hex digits.
  char hex[8];
  const auto byte = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  std::snprintf(hex, sizeof hex, "#%02x%02x%02x", byte(channel[0]), byte(channel[1]), byte(channel[2]));
  return hex;
}

LabelColors label_colors(const XmlElement& root) {
  LabelColors colors;
  const XmlElement* settings = root.find("LabelSettings");
  // Labels are taken from under LabelSettings when that exists, else from root.find("Labels"). Ids
  // are trimmed so they match the trimmed LabelID values.
  const XmlElement* labels = settings ? settings->find("Labels") : root.find("Labels");
  if (!labels) return colors;
  for (const auto& label : labels->children) {
    if (label.name != "Label") continue;
    const std::string color = color_of(label.attribute("Color"));
    if (!color.empty()) colors[trim(label.attribute("ID"))] = color;
  }
  return colors;
}

// A metadata value: under MetaData in every format, directly on the item in
// some older ones.
std::string meta_value(const XmlElement& element, std::string_view name) {
  // The first place that has the name wins, even if its text is empty. MetaData is checked first,
  // then a direct child, then an attribute.
  if (const XmlElement* meta = element.child("MetaData")) {
    if (const XmlElement* value = meta->child(name)) return trim(value->text);
  }
  if (const XmlElement* value = element.child(name)) return trim(value->text);
  return trim(element.attribute(name));
}

void describe(BinderItem& item, const XmlElement& element, const LabelColors& labels) {
  item.uuid = element.attribute("UUID");
  // ID is the fallback when UUID is absent or empty.
  if (item.uuid.empty()) item.uuid = element.attribute("ID");
  item.type = element.attribute("Type");
  const XmlElement* title = element.child("Title");
  item.title = title ? trim(title->text) : std::string();
  if (item.title.empty()) item.title = "(untitled)";
  item.icon = meta_value(element, "IconFileName");
  if (const auto label = labels.find(meta_value(element, "LabelID")); label != labels.end()) {
    item.label_color = label->second;
  }
  // Anything but "no" in any letter case, a missing value included, means the item is included.
  item.include_in_compile = lower_ascii(meta_value(element, "IncludeInCompile")) != "no";
}

std::vector<const XmlElement*> child_items(const XmlElement& element) {
  std::vector<const XmlElement*> items;
  if (const XmlElement* children = element.child("Children")) {
    for (const auto& child : children->children) {
      if (child.name == "BinderItem") items.push_back(&child);
    }
  }
  return items;
}

// The binder items of these elements with everything below them, built without
// recursion: each item's children get their room first, so the places they are
// built in stay where they are.
std::vector<BinderItem> items_of(const std::vector<const XmlElement*>& top, const LabelColors& labels) {
  // Each children vector is sized before pointers into it are pushed and is never resized again,
  // so the stored BinderItem pointers stay valid. Pushing in reverse makes items leave the stack
  // in document order.
  std::vector<BinderItem> items(top.size());
  std::vector<std::pair<const XmlElement*, BinderItem*>> pending;
  for (std::size_t i = top.size(); i-- > 0;) pending.emplace_back(top[i], &items[i]);
  while (!pending.empty()) {
    const auto [element, item] = pending.back();
    pending.pop_back();
    describe(*item, *element, labels);
    const auto children = child_items(*element);
    item->children.resize(children.size());
    for (std::size_t i = children.size(); i-- > 0;) pending.emplace_back(children[i], &item->children[i]);
  }
  return items;
}

}  // namespace

std::vector<BinderItem> read_binder(std::string_view scrivx) {
  XmlElement root;
  try {
    // Only XmlParseError is turned into the writer-facing kScrivxUnparsableMessage.
    root = parse_xml(scrivx);
  } catch (const XmlParseError&) {
    throw ImportError(kScrivxUnparsableMessage);
  }
  const XmlElement* binder = root.find("Binder");
  if (!binder) throw ImportError(kNoBinderMessage);
  const LabelColors labels = label_colors(root);
  std::vector<const XmlElement*> top;
  // Only direct BinderItem children of Binder become top-level items, in document order.
  for (const auto& child : binder->children) {
    if (child.name == "BinderItem") top.push_back(&child);
  }
  return items_of(top, labels);
}

}  // namespace vorlith::engine::import
