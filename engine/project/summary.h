#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <string_view>

namespace vorlith::engine::project {

using Json = nlohmann::json;

// Words of a scene text: tags stripped when the text is HTML, white space
// collapsed, split on spaces; an empty text has none.
std::size_t count_words(std::string_view text);

struct ProjectSummary {
  std::size_t boards = 0;
  std::size_t slots = 0;
  std::size_t scenes_with_text = 0;  // slots and stack entries whose text has words
  std::size_t words = 0;             // research scenes left out, as in the word totals
  std::size_t characters = 0;        // distinct names in scenes and the extra characters
  std::size_t locations = 0;         // distinct names in scenes and the extra locations
};

// Of a normalised project.
ProjectSummary summarise(const Json& project);

}  // namespace vorlith::engine::project
