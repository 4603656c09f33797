/*
 * Reads a scene text into paragraphs of styled runs. HTML is parsed by libxml2 and walked once by
 * a ParagraphCollector, which carries the inherited bold, italic and underline flags down the
 * tree, appends text to the open paragraph and closes it at block boundaries and line breaks. take
 * must come last, as it flushes the open paragraph and hands over the list. Plain text skips the
 * parser and gives one unstyled run per non-empty line.
 */
#include "engine/export/scene_text.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <cstring>
#include <memory>

#include "engine/export/text_util.h"

namespace vorlith::engine::exporting {

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

bool name_is(const xmlNode* node, const char* name) {
  return node->name && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

bool is_block(const xmlNode* node) {
  static constexpr const char* kBlocks[] = {"p", "div", "h1", "h2", "h3", "h4", "li", "blockquote"};
  for (const char* name : kBlocks) {
    if (name_is(node, name)) return true;
  }
  return false;
}

// A no-break space (U+00A0, what the editor leaves in an empty line) counts as
// white space for blank paragraphs.
bool is_nbsp_at(const std::string& text, std::size_t i) {
  // The bounds check comes first, so a lone 0xC2 at the end of the text is never read past.
  return i + 1 < text.size() && text[i] == '\xC2' && text[i + 1] == '\xA0';
}

// A paragraph of only spaces, tabs, line breaks and no-break spaces is blank and gets dropped.
bool is_blank(const Paragraph& paragraph) {
  for (const auto& run : paragraph) {
    for (std::size_t i = 0; i < run.text.size(); ++i) {
      if (is_nbsp_at(run.text, i)) {
        ++i;
      } else if (!is_space(run.text[i])) {
        return false;
      }
    }
  }
  return true;
}

// Collects runs while walking the parsed tree; one instance per scene text.
class ParagraphCollector {
 public:
  // Walks a node and its following siblings; nested styles add to the inherited flags and never
  // clear them, so <b><i>x</i></b> gives one bold italic run. Script, style and head are skipped
  // with their content.
  void walk(const xmlNode* node, Run style) {
    for (; node; node = node->next) {
      if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
        add_text(reinterpret_cast<const char*>(node->content), style);
        continue;
      }
      if (node->type != XML_ELEMENT_NODE) continue;
      if (name_is(node, "script") || name_is(node, "style") || name_is(node, "head")) continue;
      if (name_is(node, "br")) {
        end_paragraph();
        continue;
      }
      Run inner = style;
      if (name_is(node, "b") || name_is(node, "strong")) inner.bold = true;
      if (name_is(node, "i") || name_is(node, "em")) inner.italic = true;
      if (name_is(node, "u")) inner.underline = true;
      const bool block = is_block(node);
      // Closing before and after a block keeps inline text on either side out of the block's
      // paragraph.
      if (block) end_paragraph();
      walk(node->children, inner);
      if (block) end_paragraph();
    }
  }

  std::vector<Paragraph> take() {
    end_paragraph();
    return std::move(paragraphs_);
  }

 private:
  void add_text(const char* content, const Run& style) {
    if (!content) return;
    // HTML white space collapses to one space; a paragraph never starts with one.
    std::string text;
    for (const char* p = content; *p; ++p) {
      if (is_space(*p)) {
        // At the start of a node's text the previous runs decide; with no text yet in the
        // paragraph this counts as after a space, so leading white space is dropped.
        const bool after_space = text.empty() ? trailing_space() : text.back() == ' ';
        if (!after_space) text += ' ';
      } else {
        text += *p;
      }
    }
    if (text.empty()) return;
    text = xml_clean(text);
    if (!current_.empty()) {
      Run& last = current_.back();
      // Text with the same flags as the last run joins it, so neighbouring runs added here differ
      // in style.
      if (last.bold == style.bold && last.italic == style.italic && last.underline == style.underline) {
        last.text += text;
        return;
      }
    }
    Run run = style;
    run.text = std::move(text);
    current_.push_back(std::move(run));
  }

  bool trailing_space() const {
    for (auto it = current_.rbegin(); it != current_.rend(); ++it) {
      if (!it->text.empty()) return it->text.back() == ' ';
    }
    return true;
  }

  void end_paragraph() {
    if (current_.empty()) return;
    // Trailing space of the last non-empty run is layout, not text.
    for (auto it = current_.rbegin(); it != current_.rend(); ++it) {
      while (!it->text.empty() && it->text.back() == ' ') it->text.pop_back();
      if (!it->text.empty()) break;
    }
    // Blank paragraphs are dropped here, and current_ is cleared either way for the next
    // paragraph.
    if (!is_blank(current_)) paragraphs_.push_back(std::move(current_));
    current_.clear();
  }

  Paragraph current_;
  std::vector<Paragraph> paragraphs_;
};

struct DocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

std::vector<Paragraph> html_paragraphs(std::string_view html) {
  const int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET;
  std::unique_ptr<xmlDoc, DocFree> doc(
      htmlReadMemory(html.data(), static_cast<int>(html.size()), nullptr, "UTF-8", options));
  ParagraphCollector collector;
  // A document that fails to parse gives no paragraphs.
  if (doc) collector.walk(xmlDocGetRootElement(doc.get()), Run{});
  return collector.take();
}

std::vector<Paragraph> text_paragraphs(std::string_view text) {
  std::vector<Paragraph> paragraphs;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line = trim(text.substr(start, end - start));
    // Each line becomes one run with no style flags.
    if (!line.empty()) paragraphs.push_back({Run{xml_clean(line)}});
    start = end + 1;
  }
  return paragraphs;
}

}  // namespace

std::vector<Paragraph> scene_paragraphs(std::string_view text) {
  // White-space-only text gives no paragraphs before any parsing.
  if (trim(text).empty()) return {};
  return is_html(text) ? html_paragraphs(text) : text_paragraphs(text);
}

std::string paragraph_text(const Paragraph& paragraph) {
  std::string text;
  for (const auto& run : paragraph) text += run.text;
  return text;
}

std::string plain_text(std::string_view scene_text) {
  std::vector<std::string> lines;
  for (const auto& paragraph : scene_paragraphs(scene_text)) lines.push_back(paragraph_text(paragraph));
  // Paragraphs are joined by single newlines, with none at the end.
  return join(lines, "\n");
}

}  // namespace vorlith::engine::exporting
