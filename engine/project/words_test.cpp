#include "engine/project/words.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>

namespace vorlith::engine::project {
namespace {

// The shared table of the word rule; the planner's counter runs the same file.
TEST(CountWords, FollowsTheSharedTable) {
  std::ifstream file(VORLITH_PROJECT_TESTDATA "/word_counts.json");
  ASSERT_TRUE(file) << "word_counts.json is missing";
  const auto table = nlohmann::json::parse(file);
  ASSERT_FALSE(table["cases"].empty());
  for (const auto& c : table["cases"]) {
    const std::string text = c["text"];
    EXPECT_EQ(count_words(text), c["words"].get<std::size_t>()) << c["why"] << ": " << text;
  }
}

TEST(CountWords, MalformedUtf8IsPartOfAWordNotASpace) {
  EXPECT_EQ(count_words("ab\xC2 cd \xE2\x80"), 3u);  // a cut sequence never swallows the space after it
  EXPECT_EQ(count_words("\xFF\xFE"), 1u);
}

}  // namespace
}  // namespace vorlith::engine::project
