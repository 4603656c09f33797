/*
 * Tests Checker::suggest: which inputs get no suggestions, how results are ranked and cased, that
 * no two results differ only in case, and that the work stays bounded for long inputs. It then
 * tests each candidate source in turn: REP pairs, MAP groups, TRY edits, output conversion and the
 * n-gram fallback. Most tests share one checker built from test-data files. The source tests build
 * small checkers inline, where TRY q and KEY q leave only the source under test able to produce a
 * match.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/spell/checker.h"

namespace vorlith::spell {
namespace {

std::string read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Built once on first call and then shared by every test here. suggest is const, so sharing it
// cannot carry state from one test into another.
const Checker& small() {
  static const Checker checker(read(VORLITH_SPELL_TESTDATA "/small.aff"), read(VORLITH_SPELL_TESTDATA "/small.dic"));
  return checker;
}

bool contains(const std::vector<std::string>& list, const std::string& word) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

// Folds only A to Z, which is enough for the ASCII words these tests compare.
std::string lower_ascii(std::string s) {
  for (auto& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

// suggest returns before producing any candidate when the word is accepted or when the input trims
// to nothing.
TEST(Suggest, CorrectOrEmptyWordsGetNone) {
  EXPECT_TRUE(small().suggest("hello").empty());
  EXPECT_TRUE(small().suggest("Hello").empty());
  EXPECT_TRUE(small().suggest("").empty());
  EXPECT_TRUE(small().suggest("  ").empty());
}

TEST(Suggest, OneEditFixComesFirst) {
  const auto s = small().suggest("helo");
  ASSERT_FALSE(s.empty());
  EXPECT_EQ(s.front(), "hello");
}

TEST(Suggest, KeepsTheWordsCasing) {
  // Ranking puts candidates in the word's own casing ahead of others of equal weight, so the
  // capitalised or all-capitals form leads.
  auto s = small().suggest("Helo");
  ASSERT_FALSE(s.empty());
  EXPECT_EQ(s.front(), "Hello");
  s = small().suggest("HELO");
  ASSERT_FALSE(s.empty());
  EXPECT_EQ(s.front(), "HELLO");
}

TEST(Suggest, NeverTwoEntriesDifferingOnlyInCase) {
  // Sorting the lower-cased results puts any two that differ only in case next to each other,
  // where adjacent_find catches them.
  for (const char* word : {"helo", "Helo", "HELO", "hELO", "wrold", "lcok", "parsi", "fone"}) {
    const auto s = small().suggest(word);
    std::vector<std::string> lowered;
    for (const auto& item : s) lowered.push_back(lower_ascii(item));
    std::sort(lowered.begin(), lowered.end());
    EXPECT_EQ(std::adjacent_find(lowered.begin(), lowered.end()), lowered.end()) << word;
  }
}

TEST(Suggest, TwoEditsAwayStillGetsSuggestions) {
  // "hxllq" is two replacements from "hello", so no single edit is valid. Only the deeper search,
  // which edits the first round's candidates, reaches it.
  const auto s = small().suggest("hxllq");
  EXPECT_TRUE(contains(s, "hello"));
}

TEST(Suggest, AOneEditFixGivesOnlyOneEditSuggestions) {
  // "wrd" is one insertion from "word"; "world" is two edits away and must not appear.
  const auto s = small().suggest("wrd");
  EXPECT_TRUE(contains(s, "word"));
  EXPECT_FALSE(contains(s, "world"));
  EXPECT_FALSE(contains(s, "words"));
}

TEST(Suggest, TheWorkStaysBoundedForHugeWords) {
  // A 700-letter word took 8 s and 836 MB, 10,000 letters ran out of memory.
  EXPECT_TRUE(small().suggest(std::string(10000, 'q')).empty());
  std::string long_word;
  // A word of exactly the maximum length, cycling a to z, still goes through every step without
  // throwing.
  for (std::size_t i = 0; i < kMaxSuggestedLength; ++i) long_word += static_cast<char>('a' + i % 26);
  EXPECT_NO_THROW(small().suggest(long_word));
}

TEST(Suggest, ReplacementPairs) {
  // REP f ph: "fone" -> "phone" (two edits, found at the first level).
  const auto s = small().suggest("fone");
  ASSERT_FALSE(s.empty());
  EXPECT_EQ(s.front(), "phone");
}

TEST(Suggest, DoublingVariants) {
  // "heloo" becomes "hello" by replacing its first o with l.
  const auto s = small().suggest("heloo");
  EXPECT_TRUE(contains(s, "hello"));
}

TEST(Suggest, NoSuggestWordsAreNeverOffered) {
  // "damn" is accepted by check yet must be kept out of the suggestions.
  EXPECT_TRUE(small().check("damn"));
  EXPECT_FALSE(contains(small().suggest("damm"), "damn"));
  EXPECT_FALSE(contains(small().suggest("dams"), "damns"));  // derived forms inherit NOSUGGEST
}

TEST(Suggest, KeepCaseWordsKeepTheirCase) {
  const auto s = small().suggest("Pari");
  EXPECT_TRUE(contains(s, "Paris"));
  EXPECT_FALSE(contains(s, "PARIS"));
}

TEST(Suggest, TypographicApostrophe) {
  const auto s = small().suggest("dont’");
  EXPECT_TRUE(contains(s, "don't"));
}

TEST(Suggest, OutputConversions) {
  // TRY ' lets an edit insert the apostrophe. OCONV then rewrites it in the output after ranking,
  // while candidate validation still sees the stored spelling.
  const Checker c("TRY '\nOCONV 1\nOCONV ' ’\n", "1\ndon't\n");
  const auto s = c.suggest("dont");
  ASSERT_FALSE(s.empty());
  EXPECT_EQ(s.front(), "don’t");
}

TEST(SuggestSources, ReplacementsTiedToTheStartOrEnd) {
  // ^alot$ must match the whole word, tion$ only the end and ^ph only the start. The expected "a
  // lot" shows the underscore in the replacement coming out as a space.
  const Checker c("REP 3\nREP ^alot$ a_lot\nREP tion$ shun\nREP ^ph f\n", "4\na\nlot\nfun\nfission\n");
  EXPECT_EQ(c.suggest("alot").front(), "a lot");
  EXPECT_TRUE(contains(c.suggest("phun"), "fun"));
  // "ph" only at the start: not inside the word.
  const Checker inner("REP 1\nREP ^ph f\nTRY q\nKEY q\n", "1\nafa\n");
  EXPECT_FALSE(contains(inner.suggest("aphxa"), "afxa"));
}

TEST(SuggestSources, RelatedCharactersInSeveralPlacesAtOnce) {
  // Both u in "Fruhstuck" must change at once, which the MAP walk achieves by branching at each
  // place. "(ss)" makes a two-letter member of a group.
  const Checker c("MAP 2\nMAP uü\nMAP ß(ss)\n", "2\nFrühstück\nStraße\n");
  EXPECT_EQ(c.suggest("Fruhstuck").front(), "Frühstück");
  EXPECT_EQ(c.suggest("Strasse").front(), "Straße");
}

TEST(SuggestSources, SimilarWordsWhenNoEditFindsAnything) {
  // Three edits away: only the likeness of letter sequences finds it.
  const Checker c("TRY q\nKEY q\nNOSUGGEST !\n", "4\nextraordinary\nordinal\nextraordinarily/!\nxyz\n");
  const auto s = c.suggest("extrordinnary");
  ASSERT_FALSE(s.empty());
  EXPECT_EQ(s.front(), "extraordinary");
  EXPECT_FALSE(contains(s, "extraordinarily"));  // NOSUGGEST
  EXPECT_FALSE(contains(s, "xyz"));              // nothing alike
  // MAXNGRAMSUGS 0 turns the fallback off, leaving the same misspelling with no suggestions.
  EXPECT_TRUE(Checker("MAXNGRAMSUGS 0\nTRY q\nKEY q\n", "1\nextraordinary\n").suggest("extrordinnary").empty());
}

}  // namespace
}  // namespace vorlith::spell
