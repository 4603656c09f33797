#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/project/words.h"

// A scene text as paragraphs of formatted runs: the one reading of the editor's
// HTML that every manuscript writer shares.
namespace vorlith::engine::exporting {

struct Run {
  std::string text;  // UTF-8, white space collapsed, no characters XML forbids
  bool bold = false;
  bool italic = false;
  bool underline = false;
};

using Paragraph = std::vector<Run>;

// A text counts as HTML by the project's one rule.
using project::is_html;

// Plain text: one paragraph per non-empty trimmed line. HTML: parsed by a real HTML
// parser; P, DIV, H1-H4, LI and BLOCKQUOTE start and end a paragraph, BR ends one,
// B/STRONG, I/EM and U set the run flags; script and style content is not prose.
// Paragraphs whose runs are all blank are dropped.
std::vector<Paragraph> scene_paragraphs(std::string_view text);

std::string paragraph_text(const Paragraph& paragraph);

// The paragraphs' text, one line each (for plain-text outputs).
std::string plain_text(std::string_view scene_text);

}  // namespace vorlith::engine::exporting
