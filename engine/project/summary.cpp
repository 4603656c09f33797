#include "engine/project/summary.h"
#include "engine/project/json_read.h"

#include <nlohmann/json.hpp>

#include <set>
#include <string>

namespace vorlith::engine::project {

namespace {

bool is_html(std::string_view text) {
  const auto start = text.find_first_not_of(" \t\n\r\f\v");
  if (start != std::string_view::npos && text[start] == '<') return true;
  return text.find("</") != std::string_view::npos || text.find("<br") != std::string_view::npos;
}

bool is_space(std::string_view text, std::size_t i, std::size_t& width) {
  const auto c = static_cast<unsigned char>(text[i]);
  width = 1;
  if (c == ' ' || (c >= '\t' && c <= '\r')) return true;
  if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xA0) {
    width = 2;  // no-break space
    return true;
  }
  return false;
}

using namespace json_read;

std::size_t words_of(const Json& text) {
  return text.is_string() ? count_words(text.get_ref<const std::string&>()) : 0;
}

void add_name(std::set<std::string>& names, const Json& name) {
  if (!name.is_string()) return;
  const std::string& text = name.get_ref<const std::string&>();
  const auto first = text.find_first_not_of(" \t\n\r");
  if (first == std::string::npos) return;
  names.insert(text.substr(first, text.find_last_not_of(" \t\n\r") - first + 1));
}

void add_names(std::set<std::string>& names, const Json& list) {
  if (!list.is_array()) return;
  for (const auto& name : list) add_name(names, name);
}

}  // namespace

std::size_t count_words(std::string_view text) {
  const bool html = is_html(text);
  std::size_t words = 0;
  bool in_word = false;
  bool in_tag = false;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (html && c == '<') {
      // A tag separates nothing by itself: "a<b>b</b>" is one word.
      in_tag = true;
      ++i;
      continue;
    }
    if (in_tag) {
      in_tag = c != '>';
      ++i;
      continue;
    }
    std::size_t width = 1;
    if (is_space(text, i, width)) {
      in_word = false;
    } else if (!in_word) {
      in_word = true;
      ++words;
    }
    i += width;
  }
  return words;
}

ProjectSummary summarise(const Json& project) {
  ProjectSummary summary;
  std::set<std::string> characters;
  std::set<std::string> locations;
  for (const auto& board : member(project, "planners")) {
    ++summary.boards;
    const Json& ids = member(board, "slotIds");
    const std::size_t n = ids.is_array() ? ids.size() : 0;
    summary.slots += n;
    for (std::size_t i = 0; i < n; ++i) {
      const bool research = at(member(board, "slotModes"), i) == "research";
      const std::size_t words = words_of(at(member(board, "notes"), i));
      if (words > 0) ++summary.scenes_with_text;
      if (!research) summary.words += words;
      add_names(characters, at(member(board, "sceneChars"), i));
      add_name(locations, at(member(board, "slotLocations"), i));
      const Json& stack = at(member(board, "slotStacks"), i);
      for (std::size_t j = 0; stack.is_array() && j < stack.size(); ++j) {
        const std::size_t stack_words = words_of(at(at(member(board, "stackNotes"), i), j));
        if (stack_words > 0) ++summary.scenes_with_text;
        if (!research && at(at(member(board, "stackModes"), i), j) != "research") summary.words += stack_words;
        add_names(characters, at(at(member(board, "stackChars"), i), j));
        add_name(locations, at(at(member(board, "stackLocations"), i), j));
      }
    }
  }
  add_names(characters, member(project, "extraChars"));
  add_names(locations, member(project, "extraLocations"));
  summary.characters = characters.size();
  summary.locations = locations.size();
  return summary;
}

}  // namespace vorlith::engine::project
