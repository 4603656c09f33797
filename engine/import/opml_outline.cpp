/*
 * Reads an OPML outline through parse_xml and maps parse failures to import messages. It then
 * descends from the body's outlines one level at a time, stopping at the first level where some
 * outline has only childless outline children. That level becomes the chapters, and their direct
 * outline children become the beats, with the text and _note attributes as titles and notes.
 */
#include "engine/import/opml_outline.h"

#include <algorithm>

#include "engine/import/import_error.h"
#include "engine/common/text.h"
#include "engine/import/xml_tree.h"

namespace vorlith::engine::import {

namespace {

using Level = std::vector<const XmlElement*>;

Level outlines_in(const XmlElement& parent) {
  Level outlines;
  for (const auto& child : parent.children) {
    if (child.name == "outline") outlines.push_back(&child);
  }
  return outlines;
}

// An outline with no outline children also passes, so a childless outline at a level stops the
// descent.
bool all_children_are_leaves(const XmlElement& outline) {
  const Level children = outlines_in(outline);
  return std::all_of(children.begin(), children.end(),
                     [](const XmlElement* child) { return outlines_in(*child).empty(); });
}

}  // namespace

OpmlOutline read_opml_outline(std::string_view text) {
  XmlElement root;
  try {
    root = parse_xml(text);
  } catch (const XmlParseError& error) {
    // A depth failure gets its own message; every other parse error reads as unparsable, with the
    // parser's own text kept as detail.
    throw ImportError(error.cause() == XmlParseError::Cause::TooDeep ? kOpmlTooDeepMessage : kOpmlUnparsableMessage,
                      error.what());
  }
  const XmlElement* body = root.find("body");
  if (!body) throw ImportError(kOpmlNoBodyMessage);

  OpmlOutline result;
  if (const XmlElement* head = root.find("head")) {
    if (const XmlElement* title = head->child("title")) result.title = trim(title->text);
  }

  // Every pass goes one element deeper, and the tree's depth is bounded.
  Level level = outlines_in(*body);
  // For Book holding A and B, both of which have children, the first level fails the test and the
  // loop moves down to A and B.
  while (!level.empty() &&
         std::none_of(level.begin(), level.end(), [](auto* o) { return all_children_are_leaves(*o); })) {
    Level next;
    for (const XmlElement* outline : level) {
      const Level children = outlines_in(*outline);
      next.insert(next.end(), children.begin(), children.end());
    }
    level = std::move(next);
  }
  for (const XmlElement* outline : level) {
    // Outlines below the beats are not read.
    OutlineChapter chapter{outline->attribute("text"), outline->attribute("_note"), {}, {}};
    for (const XmlElement* child : outlines_in(*outline)) {
      chapter.beats.push_back({child->attribute("text"), child->attribute("_note"), {}});
    }
    result.chapters.push_back(std::move(chapter));
  }
  return result;
}

}  // namespace vorlith::engine::import
