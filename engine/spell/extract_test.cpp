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

TEST(Extract, WordsOfAnyScriptAreTaken) {
  // Accented English, other Latin scripts, Greek and Cyrillic; a combining accent
  // (e + U+0301) stays inside its word.
  EXPECT_EQ(words("café naïve Zoë fiancèe Straße Ελλάδα Москва cafe\u0301!"),
            (Words{"café", "naïve", "Zoë", "fiancèe", "Straße", "Ελλάδα", "Москва", "cafe\u0301"}));
}

TEST(Extract, RunsTouchingDigitsAreSkippedWhole) {
  EXPECT_EQ(words("21st abc123 x2y 3é é4 ok"), (Words{"ok"}));
  EXPECT_EQ(words("90's and ’80s"), (Words{"and"}));
}

TEST(Extract, TheDictionarysWordCharacters) {
  // "-" and "." join a word but are stripped at its ends like apostrophes; the
  // digits of a WORDCHARS never make numbers into words.
  const auto with = [](std::string_view text, std::string_view extra) {
    Words out;
    for (const auto& token : extract_words(text, extra)) out.push_back(token.word);
    return out;
  };
  EXPECT_EQ(with("peut-être, -là- etc. 21st", "-.0123456789"), (Words{"peut-être", "là", "etc"}));
  EXPECT_EQ(with("peut-être", ""), (Words{"peut", "être"}));
}

TEST(Extract, OtherPunctuationEndsAWord) {
  EXPECT_EQ(words("well—then…“quoted” self-made under_score"),
            (Words{"well", "then", "quoted", "self", "made", "under", "score"}));
}

TEST(Extract, OffsetsPointIntoTheText) {
  const std::string text = "5 é don’t naïve";
  const auto tokens = extract_words(text);
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_EQ(text.substr(tokens[0].offset, tokens[0].length), "don’t");
  EXPECT_EQ(text.substr(tokens[1].offset, tokens[1].length), "naïve");
}

}  // namespace
}  // namespace vorlith::spell
