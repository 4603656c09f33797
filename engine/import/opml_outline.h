#pragma once

#include <string>
#include <string_view>

#include "engine/import/outline.h"

namespace vorlith::engine::import {

struct OpmlOutline {
  std::string title;  // head > title, trimmed; empty when there is none
  Outline chapters;
};

// Descends from the body's outlines to the first level that holds scenes: there
// each outline is a chapter and its children are beats. Throws ImportError.
OpmlOutline read_opml_outline(std::string_view text);

}  // namespace vorlith::engine::import
