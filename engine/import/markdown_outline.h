#pragma once

#include <string_view>

#include "engine/import/outline.h"

namespace vorlith::engine::import {

// Chapters and beats of a MultiMarkdown outline, chosen by which heading levels
// carry prose. Throws ImportError when the text has no heading.
Outline read_markdown_outline(std::string_view text);

}  // namespace vorlith::engine::import
