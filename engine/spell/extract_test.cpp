#include "engine/spell/extract.h"

#include <gtest/gtest.h>

namespace vorlith::spell {
namespace {

std::vector<std::string> words(std::string_view text) {
  std::vector<std::string> out;
  for (const auto& token : extract_words(text)) out.push_back(token.word);
  return out;
}

using Words = std::vector<std::string>;

TEST(Extract, RunsOfLettersAndApostrophes) {
  EXPECT_EQ(words("Hello, world! It's 'quoted' here."), (Words{"Hello", "world", "It's", "quoted", "here"}));
}

TEST(Extract, TypographicApostrophes) {
  EXPECT_EQ(words("don’t ‘quote’ rock’n’roll"), (Words{"don't", "quote", "rock'n'roll"}));
}

TEST(Extract, OneLetterWordsAndNumbersAreSkipped) {
  EXPECT_EQ(words("I saw a 42 cats x"), (Words{"saw", "cats"}));
}

TEST(Extract, RunsTouchingDigitsOrNonAsciiLettersAreSkippedWhole) {
  EXPECT_EQ(words("café 21st naïve abc123 x2y zoë Straße ok"), (Words{"ok"}));
  EXPECT_EQ(words("90's and ’80s"), (Words{"and"}));
}

TEST(Extract, OtherPunctuationEndsAWord) {
  EXPECT_EQ(words("well—then…“quoted” self-made under_score"),
            (Words{"well", "then", "quoted", "self", "made", "under", "score"}));
}

TEST(Extract, OffsetsPointIntoTheText) {
  const std::string text = "é don’t stop";
  const auto tokens = extract_words(text);
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_EQ(text.substr(tokens[0].offset, tokens[0].length), "don’t");
  EXPECT_EQ(text.substr(tokens[1].offset, tokens[1].length), "stop");
}

}  // namespace
}  // namespace vorlith::spell
