#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>

namespace vorlith::engine::project {

using Json = nlohmann::json;

struct ProjectSummary {
  std::size_t boards = 0;
  std::size_t slots = 0;
  std::size_t scenes_with_text = 0;  // slots and stack entries whose text has words
  std::size_t words = 0;             // research scenes left out, as in the word totals
  std::size_t characters = 0;        // distinct names in scenes and the extra characters
  std::size_t locations = 0;         // distinct names in scenes and the extra locations
};

// Of a normalised project; words by the one word rule (engine/project/words.h).
ProjectSummary summarise(const Json& project);

}  // namespace vorlith::engine::project
