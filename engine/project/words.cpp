#include "engine/project/words.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "engine/common/utf8.h"

namespace vorlith::engine::project {

namespace {

// Tags that end a block; inline tags (bold, a span, a link) do not separate words.
constexpr std::array<std::string_view, 23> kBlockTags = {
    "p",  "div", "h1", "h2", "h3", "h4", "h5",         "h6",  "li", "ul",    "ol",      "br",
    "hr", "blockquote", "pre", "tr", "td", "th", "table", "section", "article", "header", "footer"};

// The code point at `i` and its length in bytes; a malformed sequence counts as
// one byte that is not a space.
char32_t code_point_at(std::string_view text, std::size_t i, std::size_t& width) {
  const std::size_t start = i;
  const char32_t point = next_code_point(text, i);
  width = i - start;
  return point;
}

// White space as the planner's counter splits on it (the \s class of its regular
// expressions): ASCII white space, the no-break space and the Unicode spaces.
bool is_space(char32_t c) {
  switch (c) {
    case U'\t': case U'\n': case U'\v': case U'\f': case U'\r': case U' ':
    case U'\u00A0': case U'\u1680': case U'\u2028': case U'\u2029': case U'\u202F':
    case U'\u205F': case U'\u3000': case U'\uFEFF':
      return true;
    default:
      return c >= U'\u2000' && c <= U'\u200A';
  }
}

bool is_word_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool is_block_name(std::string_view name) {
  return std::any_of(kBlockTags.begin(), kBlockTags.end(),
                     [name](std::string_view block) { return equals_ignoring_case(name, block); });
}

// The length of the block tag that starts at `i` ("<p class=x>", "</li>"), or 0.
std::size_t block_tag_at(std::string_view text, std::size_t i) {
  std::size_t name_start = i + 1;
  if (name_start < text.size() && text[name_start] == '/') ++name_start;
  std::size_t name_end = name_start;
  while (name_end < text.size() && is_word_char(text[name_end])) ++name_end;
  if (!is_block_name(text.substr(name_start, name_end - name_start))) return 0;
  const std::size_t close = text.find('>', name_end);
  return close == std::string_view::npos ? 0 : close - i + 1;
}

bool is_space_entity(std::string_view name) {
  return equals_ignoring_case(name, "nbsp") || name == "#160" || equals_ignoring_case(name, "#xa0");
}

// In three passes, as the planner does it: block tags become a space, every other
// complete tag goes (a "<" without a ">" after it is text), and a no-break space
// entity becomes a space.
std::string visible_text(std::string_view html) {
  std::string spaced;
  spaced.reserve(html.size());
  for (std::size_t i = 0; i < html.size();) {
    const std::size_t block = html[i] == '<' ? block_tag_at(html, i) : 0;
    if (block > 0) {
      spaced += ' ';
      i += block;
    } else {
      spaced += html[i++];
    }
  }
  std::string untagged;
  untagged.reserve(spaced.size());
  for (std::size_t i = 0; i < spaced.size();) {
    const std::size_t close = spaced[i] == '<' ? spaced.find('>', i) : std::string::npos;
    if (close != std::string::npos) {
      i = close + 1;
    } else {
      untagged += spaced[i++];
    }
  }
  std::string plain;
  plain.reserve(untagged.size());
  for (std::size_t i = 0; i < untagged.size();) {
    const std::size_t end = untagged[i] == '&' ? untagged.find(';', i) : std::string::npos;
    if (end != std::string::npos && is_space_entity(std::string_view(untagged).substr(i + 1, end - i - 1))) {
      plain += ' ';
      i = end + 1;
    } else {
      plain += untagged[i++];
    }
  }
  return plain;
}

std::size_t count_runs(std::string_view text) {
  std::size_t words = 0;
  bool in_word = false;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t width = 1;
    if (is_space(code_point_at(text, i, width))) {
      in_word = false;
    } else if (!in_word) {
      in_word = true;
      ++words;
    }
    i += width;
  }
  return words;
}

}  // namespace

bool is_html(std::string_view text) {
  std::size_t start = 0;
  std::size_t width = 1;
  while (start < text.size() && is_space(code_point_at(text, start, width))) start += width;
  if (start < text.size() && text[start] == '<') return true;
  return text.find("</") != std::string_view::npos || text.find("<br") != std::string_view::npos;
}

std::size_t count_words(std::string_view text) {
  return is_html(text) ? count_runs(visible_text(text)) : count_runs(text);
}

}  // namespace vorlith::engine::project
