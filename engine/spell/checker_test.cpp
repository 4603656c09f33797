/*
 * Tests Checker's check, is_stored and add_personal_word, mostly against a small dictionary read
 * from the test data folder and partly against affix and word lists written inline as strings.
 * Most tests share one checker that is built once and only read. The personal-word test builds its
 * own, because adding a word changes the checker's store.
 */
#include "engine/spell/checker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

namespace vorlith::spell {
namespace {

// Reads the file's bytes unchanged. A file that cannot be opened yields an empty string, so the
// checker is then built from empty text and a missing test data file shows up as failed checks.
std::string read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Built on the first call and kept for the whole test run. The callers receive a const reference,
// so no test can add words that another test would then see.
const Checker& small() {
  static const Checker checker(read(VORLITH_SPELL_TESTDATA "/small.aff"), read(VORLITH_SPELL_TESTDATA "/small.dic"));
  return checker;
}

TEST(Check, StoredAndDerivedForms) {
  const auto& c = small();
  for (const char* word : {"hello", "hellos", "lock", "locks", "locked", "unlock", "unlocks", "unlocked", "flies",
                           "phones", "phoned", "houses", "Paris", "Paris's", "unhappy", "a", "I"})
    EXPECT_TRUE(c.check(word)) << word;
  for (const char* word : {"helo", "flys", "unflies", "lockes", "", "   ", "happys", "unphone"})
    EXPECT_FALSE(c.check(word)) << word;
}

TEST(Check, CombinableRulesCrossOnlyWithTheOtherKind) {
  const auto& c = small();
  EXPECT_TRUE(c.check("unlocked"));   // U (prefix) x D (suffix), both combinable
  EXPECT_FALSE(c.check("Paris'ss"));  // M is not combinable
}

TEST(Check, CaseRules) {
  const auto& c = small();
  EXPECT_TRUE(c.check("HELLO"));
  EXPECT_TRUE(c.check("Hello"));
  EXPECT_FALSE(c.check("hELLO"));
  EXPECT_FALSE(c.check("HeLLo"));
  EXPECT_TRUE(c.check("UNLOCKED"));
  EXPECT_TRUE(c.check("I"));
  EXPECT_FALSE(c.check("i"));
}

TEST(Check, KeepCase) {
  const auto& c = small();
  EXPECT_TRUE(c.check("Paris"));
  EXPECT_FALSE(c.check("PARIS"));  // the capitalised dictionary form carries KEEPCASE
  EXPECT_FALSE(c.check("paris"));
  EXPECT_FALSE(c.check("PARIS'S"));  // derived forms inherit KEEPCASE
}

TEST(Check, TypographicApostropheIsConverted) {
  const auto& c = small();
  EXPECT_TRUE(c.check("don’t"));
  EXPECT_TRUE(c.check("don't"));
  EXPECT_TRUE(c.check("Don’t"));
  EXPECT_TRUE(c.check("DON’T"));
}

TEST(Check, TrimsTheWord) { EXPECT_TRUE(small().check("  hello\t")); }

TEST(Check, OrdinalCompounds) {
  const auto& c = small();
  for (const char* word : {"1st", "2nd", "3rd", "4th", "11th", "12th", "13th", "21st", "22nd", "103rd", "1000th"})
    EXPECT_TRUE(c.check(word)) << word;
  for (const char* word : {"1th", "2th", "11st", "12nd", "21th", "3st"}) EXPECT_FALSE(c.check(word)) << word;
}

TEST(Check, PersonalWordsWorkInEveryCase) {
  Checker c(read(VORLITH_SPELL_TESTDATA "/small.aff"), read(VORLITH_SPELL_TESTDATA "/small.dic"));
  EXPECT_FALSE(c.check("Zorblax"));
  EXPECT_EQ(c.add_personal_word("  Zorblax "), "zorblax");
  // The word is stored once, in lower case only. The capitalised and upper-case checks below pass
  // through the case rules, not through any extra stored form.
  EXPECT_TRUE(c.is_stored("zorblax"));
  EXPECT_FALSE(c.is_stored("Zorblax"));
  EXPECT_TRUE(c.check("Zorblax"));
  EXPECT_TRUE(c.check("ZORBLAX"));
  EXPECT_TRUE(c.check("zorblax"));
  // Whitespace-only input trims to nothing, and the empty string comes back.
  EXPECT_EQ(c.add_personal_word("   "), "");
}

TEST(Check, ForbiddenWordsAndTheirDerivedForms) {
  // The first line of each word list is the count, which the reader skips. X marks badd as
  // forbidden, and S adds the suffix s to both stems.
  const Checker c("FORBIDDENWORD X\nSFX S Y 1\nSFX S 0 s .\n", "2\ngood/S\nbadd/XS\n");
  EXPECT_TRUE(c.check("goods"));
  EXPECT_FALSE(c.check("badd"));
  EXPECT_FALSE(c.check("badds"));  // inherits FORBIDDENWORD from its stem
  EXPECT_FALSE(c.check("BADD"));
}

TEST(Check, NeedAffixStoresOnlyTheDerivedForms) {
  // The stem carries N, the NEEDAFFIX flag, so the bare stem is rejected while its suffixed form
  // is accepted.
  const Checker c("NEEDAFFIX N\nSFX S Y 1\nSFX S 0 s .\n", "1\nscissor/NS\n");
  EXPECT_FALSE(c.check("scissor"));
  EXPECT_TRUE(c.check("scissors"));
}

TEST(Check, OnlyInCompound) {
  const auto& c = small();
  // 1th is among the stored forms yet check rejects it on its own, so being stored and being
  // accepted alone are separate questions.
  EXPECT_TRUE(c.is_stored("1th"));
  EXPECT_FALSE(c.check("1th"));
}

}  // namespace
}  // namespace vorlith::spell
