/*
 * Counts boards, slots, scenes with text, words, and distinct character and location names across
 * a project. Each board keeps per-slot lists indexed by slot position, and stack lists nested one
 * level deeper indexed by slot and entry. The slot count comes from slotIds alone. Names go into
 * sets, so repeats count once.
 */
#include "engine/project/summary.h"
#include "engine/project/json_read.h"
#include "engine/project/words.h"

#include <nlohmann/json.hpp>

#include <set>
#include <string>

namespace vorlith::engine::project {

namespace {

using namespace json_read;

std::size_t words_of(const Json& text) {
  return text.is_string() ? count_words(text.get_ref<const std::string&>()) : 0;
}

void add_name(std::set<std::string>& names, const Json& name) {
  if (!name.is_string()) return;
  const std::string& text = name.get_ref<const std::string&>();
  const auto first = text.find_first_not_of(" \t\n\r");
  if (first == std::string::npos) return;
  // Only space, tab, newline and carriage return are trimmed, and an all-blank name is skipped, so
  // " Ann " matches a scene's Ann.
  names.insert(text.substr(first, text.find_last_not_of(" \t\n\r") - first + 1));
}

void add_names(std::set<std::string>& names, const Json& list) {
  if (!list.is_array()) return;
  for (const auto& name : list) add_name(names, name);
}

}  // namespace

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
      // Research text still counts toward scenes_with_text but not toward words. A research slot
      // also leaves out every stack entry under it, whatever that entry's own mode.
      if (!research) summary.words += words;
      add_names(characters, at(member(board, "sceneChars"), i));
      add_name(locations, at(member(board, "slotLocations"), i));
      const Json& stack = at(member(board, "slotStacks"), i);
      // Entries are bounded by the slot's slotStacks list, not by the length of stackNotes.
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
