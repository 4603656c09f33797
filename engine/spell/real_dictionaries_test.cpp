// The edge cases that matter, on the two shipped dictionaries (copied into the build tree
// from the system's hunspell-en-gb and hunspell-en-us packages).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "engine/spell/checker.h"

namespace vorlith::spell {
namespace {

std::string read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Built in place: a checker keeps pointers into its own affix rules.
std::unique_ptr<Checker> load(const std::string& lang) {
  const std::string base = std::string(VORLITH_DICTIONARY_DIR) + "/" + lang;
  return std::make_unique<Checker>(read(base + ".aff"), read(base + ".dic"));
}

// Each shipped dictionary is derived once and shared read-only: the checker is
// const, so no test can change what another sees, whatever order they run in.
// A test that changes a checker loads its own.
const Checker& dictionary(const std::string& lang) {
  static std::map<std::string, std::unique_ptr<const Checker>> loaded;
  auto& slot = loaded[lang];
  if (!slot) slot = load(lang);
  return *slot;
}

class Both : public ::testing::TestWithParam<const char*> {
 protected:
  const Checker& c() { return dictionary(GetParam()); }
};

TEST_P(Both, HelloInThreeCasings) {
  EXPECT_TRUE(c().check("hello"));
  EXPECT_TRUE(c().check("HELLO"));
  EXPECT_TRUE(c().check("Hello"));
  EXPECT_FALSE(c().check("hELLO"));
}

TEST_P(Both, TypographicApostrophe) {
  EXPECT_TRUE(c().check("don’t"));
  EXPECT_TRUE(c().check("don't"));
}

TEST_P(Both, CommonWordsAndForms) {
  for (const char* word : {"the", "walked", "walking", "houses", "unhappy", "children", "London", "LONDON", "I",
                           "a", "isn't", "it's", "quickly", "running"})
    EXPECT_TRUE(c().check(word)) << word;
  for (const char* word : {"teh", "recieve", "londn", "walkeded", "hapy"}) EXPECT_FALSE(c().check(word)) << word;
}

TEST_P(Both, Ordinals) {
  for (const char* word : {"1st", "2nd", "3rd", "4th", "11th", "12th", "13th", "21st", "101st", "1000th"})
    EXPECT_TRUE(c().check(word)) << word;
  for (const char* word : {"1th", "11st", "21th"}) EXPECT_FALSE(c().check(word)) << word;
}

TEST_P(Both, Suggestions) {
  auto s = c().suggest("helo");
  ASSERT_FALSE(s.empty());
  EXPECT_EQ(s.front(), "hello");
  s = c().suggest("recieve");
  ASSERT_FALSE(s.empty());
  EXPECT_EQ(s.front(), "receive");
  // "Ten" comes first: a neighbouring key (first level, weight 10) outranks a swap.
  s = c().suggest("Teh");
  // The single edits all weigh the same and follow in alphabetical order.
  ASSERT_FALSE(s.empty());
  EXPECT_EQ(s[0], "Ten");
  EXPECT_TRUE(std::find(s.begin(), s.end(), "The") != s.end());
}

TEST_P(Both, SuggestionsNeverDifferOnlyInCase) {
  for (const char* word : {"helo", "Helo", "HELO", "hELLO", "teh", "londn", "wrold", "beleive"}) {
    const auto s = c().suggest(word);
    std::vector<std::string> lowered;
    for (const auto& item : s) {
      std::string low = item;
      for (auto& ch : low) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      lowered.push_back(low);
    }
    std::sort(lowered.begin(), lowered.end());
    EXPECT_EQ(std::adjacent_find(lowered.begin(), lowered.end()), lowered.end()) << word;
  }
}

TEST_P(Both, PersonalWordInEveryCasingOnlyInItsOwnChecker) {
  const auto own = load(GetParam());
  Checker& checker = *own;
  EXPECT_FALSE(checker.check("Zorblax"));
  EXPECT_EQ(checker.add_personal_word("  Zorblax "), "zorblax");
  EXPECT_TRUE(checker.check("Zorblax"));
  EXPECT_TRUE(checker.check("ZORBLAX"));
  EXPECT_TRUE(checker.check("zorblax"));
  EXPECT_FALSE(c().check("Zorblax"));
}

INSTANTIATE_TEST_SUITE_P(Dictionaries, Both, ::testing::Values("en_GB", "en_US"));

TEST(Dictionaries, BritishAndAmericanSpellings) {
  EXPECT_TRUE(dictionary("en_GB").check("colour"));
  EXPECT_FALSE(dictionary("en_US").check("colour"));
  EXPECT_TRUE(dictionary("en_US").check("color"));
}

}  // namespace
}  // namespace vorlith::spell
