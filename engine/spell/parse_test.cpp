/*
 * Checks how affix text and dictionary text are parsed. It covers parse_affix fields and defaults,
 * parse_flags in its three flag modes and Condition matching. Through Checker::check and is_stored
 * it also covers how dictionary lines, merged flags, derivation limits and malformed input end up
 * in a working checker.
 */
#include <gtest/gtest.h>

#include "engine/spell/affix.h"
#include "engine/spell/checker.h"

namespace vorlith::spell {
namespace {

TEST(AffixParsing, DefaultsWhenOmitted) {
  // An empty text exercises only the defaults. front and back pin both ends of the keyboard group
  // list without spelling out all 24 groups.
  const AffixData data = parse_affix("");
  EXPECT_EQ(data.compound_min, 3u);
  EXPECT_FALSE(data.keep_case);
  EXPECT_EQ(data.try_chars, U"etaoinshrdlcumwfgypbvkjxqz");
  ASSERT_EQ(data.key_groups.size(), 24u);
  EXPECT_EQ(data.key_groups.front(), U"qwertzuop");
  EXPECT_EQ(data.key_groups.back(), U"lkm");
}

TEST(AffixParsing, TryKeepsLowerCaseCharactersThenAppendsTheMissingDefaults) {
  // The upper-case letters are dropped and the apostrophe is kept. Then j, x and q, the default
  // letters absent from the list, follow in the default order.
  const AffixData data = parse_affix("TRY esianrtolcdugmphbyfvkwzESIANRTOLCDUGMPHBYFVKWZ'\n");
  EXPECT_EQ(data.try_chars, U"esianrtolcdugmphbyfvkwz'jxq");
}

TEST(AffixParsing, KeyGroupsMayRepeat) {
  // A second KEY line adds to the groups instead of replacing them, and '|' splits one line into
  // several groups.
  const AffixData data = parse_affix("KEY qwe|asd\nKEY zxc\n");
  EXPECT_EQ(data.key_groups, (std::vector<Text>{U"qwe", U"asd", U"zxc"}));
}

TEST(AffixParsing, RulesTablesAndFlags) {
  // The leading bytes, the comment, the blank line and the padded SET line must not stop later
  // directives from being read. REP, ICONV, OCONV and COMPOUNDRULE each start with a count line,
  // which the sizes checked below show does not become an entry.
  const AffixData data = parse_affix(
      "\xEF\xBB\xBF# comment\n\n  SET UTF-8  \nNOSUGGEST !\nCOMPOUNDMIN 1\nONLYINCOMPOUND c\nKEEPCASE K\n"
      "REP 2\nREP a ei\nREP ei a\nICONV 1\nICONV ’ '\nOCONV 1\nOCONV ' ’\nCOMPOUNDRULE 1\nCOMPOUNDRULE n*1t\n"
      "SFX S Y 3\nSFX S y ies [^aeiou]y\nSFX S 0 s/XY [aeiou]y\nSFX S 0 es [bad\n"
      "PFX U N 1\nPFX U 0 un\n");
  EXPECT_EQ(data.no_suggest, Flag{'!'});
  EXPECT_EQ(data.only_in_compound, Flag{'c'});
  EXPECT_EQ(data.keep_case, Flag{'K'});
  EXPECT_EQ(data.compound_min, 1u);
  ASSERT_EQ(data.replacements.size(), 2u);
  EXPECT_EQ(data.replacements[1], (std::pair<std::string, std::string>{"ei", "a"}));
  ASSERT_EQ(data.input_conversions.size(), 1u);
  EXPECT_EQ(data.input_conversions[0].first, "’");
  EXPECT_EQ(data.output_conversions[0].second, "’");
  ASSERT_EQ(data.compound_rules.size(), 1u);
  const AffixRule& s = data.rules.at('S');
  EXPECT_FALSE(s.prefix);
  // The Y in the SFX header makes the rule combinable; the N in the PFX header below makes it not.
  EXPECT_TRUE(s.combinable);
  ASSERT_EQ(s.entries.size(), 2u);  // the entry with an invalid condition is dropped
  EXPECT_EQ(s.entries[0].strip, U"y");
  EXPECT_EQ(s.entries[0].add, U"ies");
  EXPECT_EQ(s.entries[1].strip, U"");
  // The part after '/' in the added text becomes the entry's continuation flags, one per character
  // in Char mode.
  EXPECT_EQ(s.entries[1].continuation, (Flags{'X', 'Y'}));
  const AffixRule& u = data.rules.at('U');
  EXPECT_TRUE(u.prefix);
  EXPECT_FALSE(u.combinable);
  EXPECT_EQ(u.entries.size(), 1u);  // a missing condition means always
}

TEST(AffixParsing, FlagModes) {
  EXPECT_EQ(parse_flags(U"AbC", FlagMode::Char), (Flags{'A', 'b', 'C'}));
  // Long mode reads characters in pairs and packs the first into the upper 16 bits, so "Aa"
  // becomes ('A' << 16) | 'a'.
  EXPECT_EQ(parse_flags(U"AaBb", FlagMode::Long), (Flags{('A' << 16) | 'a', ('B' << 16) | 'b'}));
  // Num mode splits on commas and drops a part that is not a number, so "x" leaves no flag.
  EXPECT_EQ(parse_flags(U"1,23,x,456", FlagMode::Num), (Flags{1, 23, 456}));
  // The word carries flags 7 and 12. Only 12 names a rule, and its suffix s derives "words".
  const Checker c("FLAG num\nSFX 12 Y 1\nSFX 12 0 s .\n", "1\nword/7,12\n");
  EXPECT_TRUE(c.check("words"));
  const Checker l("FLAG long\nSFX Aa Y 1\nSFX Aa 0 s .\n", "1\nword/AaZz\n");
  EXPECT_TRUE(l.check("words"));
}

TEST(AffixParsing, Conditions) {
  // Suffix conditions are matched against the word's end and prefix conditions against its start.
  // [^aeiou] rejects the a before the y in "play".
  EXPECT_TRUE(Condition::parse(U"[^aeiou]y")->matches_end(U"fly"));
  EXPECT_FALSE(Condition::parse(U"[^aeiou]y")->matches_end(U"play"));
  EXPECT_TRUE(Condition::parse(U".")->matches_end(U"x"));
  EXPECT_TRUE(Condition::parse(U"[bmp]")->matches_start(U"possible"));
  // A condition longer than the word cannot match it.
  EXPECT_FALSE(Condition::parse(U"abc")->matches_end(U"bc"));
  // Brackets left unbalanced in either direction make parse return an empty result.
  EXPECT_FALSE(Condition::parse(U"[ab"));
  EXPECT_FALSE(Condition::parse(U"a]"));
}

TEST(DictionaryParsing, LinesCommentsEscapesAndTabs) {
  const Checker c("SFX S Y 1\nSFX S 0 s .\n",
                  "9\n"
                  "\tindented/S\n"
                  "plain\n"
                  "cat/S # a comment\n"
                  "note # comment without flags\n"
                  "and\\/or\n"
                  "  spaced  \n"
                  "abandonware/S\tNoun: uncountable\n"
                  "described\tAdjective\n"
                  "crlf/S\r\n");
  // A line that starts with a tab does not store "indented", unlike the line padded with spaces,
  // which is trimmed to "spaced".
  EXPECT_FALSE(c.check("indented"));
  EXPECT_TRUE(c.check("plain"));
  EXPECT_TRUE(c.check("cats"));
  EXPECT_TRUE(c.check("note"));
  // The backslash escapes the slash, so the slash stays in the word instead of starting the flags.
  EXPECT_TRUE(c.is_stored("and/or"));
  EXPECT_TRUE(c.check("spaced"));
  // After a tab the rest of the line is not part of the word, but the flags before it still apply.
  EXPECT_TRUE(c.check("abandonwares"));
  EXPECT_TRUE(c.check("described"));
  // The carriage return of a CRLF ending does not join the flags, so S still derives "crlfs".
  EXPECT_TRUE(c.check("crlfs"));
  EXPECT_FALSE(c.is_stored("9"));  // the count line is skipped
}

TEST(DictionaryParsing, RepeatedWordsMergeFlags) {
  // Three lines for one word merge into one entry with all three flags. KEEPCASE K then rejects
  // the all-capitals form that the other casings would allow.
  const Checker c("SFX S Y 1\nSFX S 0 s .\nSFX D Y 1\nSFX D 0 ed .\nKEEPCASE K\n", "3\nWalk/S\nWalk/D\nWalk/K\n");
  EXPECT_TRUE(c.check("Walks"));
  EXPECT_TRUE(c.check("Walked"));
  EXPECT_FALSE(c.check("WALK"));
}

TEST(DictionaryParsing, ContinuationFlagsAreBounded) {
  // Each derived form re-applies the rule to itself: the derivation must stop.
  const Checker c("SFX A Y 1\nSFX A 0 a/A .\n", "1\nb/A\n");
  EXPECT_TRUE(c.check("ba"));
  EXPECT_TRUE(c.check("baa"));
  // A form with 40 appended letters lies beyond how deep continuation flags are followed.
  EXPECT_FALSE(c.check(std::string(1, 'b') + std::string(40, 'a')));
}

TEST(DictionaryParsing, GarbageNeverCrashes) {
  // The affix text has truncated headers, a huge declared count, a REP line without a replacement
  // and a FLAG line after the rules. The dictionary holds bytes that are not valid UTF-8 and bare
  // slashes and backslashes.
  const Checker c("PFX\nSFX A Y 99999\nREP x\nREP 5\nCOMPOUNDRULE 1\nCOMPOUNDRULE **\nFLAG num\n",
                  "\xff\xfe\n/\n\\\n#\n\xc3\n/x/y\n");
  EXPECT_FALSE(c.check("x"));
  // For the invalid byte, the test only requires a bounded list, whatever it contains.
  EXPECT_TRUE(c.suggest("\xc3").size() < 1000);
}

}  // namespace
}  // namespace vorlith::spell
