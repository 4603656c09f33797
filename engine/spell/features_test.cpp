// One small affix file per feature of the format, each with the words it must
// accept and the words it must reject, as the format's manual describes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/spell/checker.h"

namespace vorlith::spell {
namespace {

// One table row: an affix file's text, a word list's text, and the words that check must accept
// and reject with them.
struct Feature {
  const char* name;
  std::string affix;
  std::string words;
  std::vector<std::string> good;
  std::vector<std::string> wrong;
  // Lets GoogleTest print a row by its name alone instead of dumping the affix and word strings.
  friend void PrintTo(const Feature& feature, std::ostream* out) { *out << feature.name; }
};

// Turns UTF-8 into ISO 8859-1 bytes by keeping the low byte of each code point. This is exact only
// below U+0100, which holds for the accented Latin letters it is given.
std::string latin1(std::string_view utf8) {
  std::string out;
  for (const char32_t c : decode(utf8)) out.push_back(static_cast<char>(c));
  return out;
}

// Every row builds a fresh Checker from its two strings. The leading number in each word list is
// the count line, which the reader skips.
std::vector<Feature> features() {
  // In ManualExample, B holds two suffix rules: "ed" after any last letter but y, and final y
  // replaced by "ied". So try gives tried but never tryed, and only work, which also carries A,
  // takes "re". In CompoundFlag, COMPOUNDMIN 3 makes ba too short to be a part, so fooba fails
  // while foobar passes.
  return {
      {"ManualExample",
       "SET UTF-8\nPFX A Y 1\nPFX A 0 re .\nSFX B Y 2\nSFX B 0 ed [^y]\nSFX B y ied y\n",
       "3\nhello\ntry/B\nwork/AB\n",
       {"hello", "try", "tried", "work", "worked", "rework", "reworked"},
       {"tryed", "retry", "helloed", "reworkied"}},
      {"SetEightBitEncoding",  // the files are ISO8859-1; the checker works in UTF-8
       latin1("SET ISO8859-1\nSFX S Y 1\nSFX S 0 s .\n"), latin1("2\ncafé/S\nnaïve\n"),
       {"café", "cafés", "naïve", "CAFÉ"},
       {"cafe", "naive"}},
      {"SetKoi8r", std::string("SET KOI8-R\n"), std::string("1\n\xE4\xCF\xCD\n"),  // "Дом" in KOI8-R
       {"Дом", "ДОМ"},
       {"дом", "Дим"}},
      {"FlagUtf8",
       "SET UTF-8\nFLAG UTF-8\nSFX Ä Y 1\nSFX Ä 0 s .\nPFX ű Y 1\nPFX ű 0 un .\n", "1\nlock/Äű\n",
       {"lock", "locks", "unlock", "unlocks"},
       {"unlocked", "relock"}},
      {"FlagLongAndNum",
       "FLAG long\nSFX Aa Y 1\nSFX Aa 0 s .\nSFX Bb Y 1\nSFX Bb 0 ed .\n", "1\nwalk/AaBb\n",
       {"walks", "walked"},
       {"walkeds", "walkings"}},
      {"AffixAliases",  // AF: "try/1" means try/A, "work/2" means work/AB
       "AF 2\nAF A\nAF AB\nPFX A Y 1\nPFX A 0 re .\nSFX B Y 1\nSFX B 0 ed .\nSFX C Y 1\nSFX C 0 ing .\n"
       "SFX D Y 1\nSFX D 0 er/1 .\n",
       "3\nhello\ntry/1\nwork/2\n",
       {"hello", "retry", "work", "rework", "worked", "reworked"},
       {"tryed", "working", "try/1"}},
      {"MorphologicalAliasesAreSkipped",
       "AM 1\nAM po:noun\nSFX S Y 1\nSFX S 0 s . 1\n", "2\ncat/S 1\ndog po:noun\n",
       {"cat", "cats", "dog"},
       {"dogs", "1"}},
      {"CompoundFlag",
       "COMPOUNDFLAG X\nCOMPOUNDMIN 3\n", "3\nfoo/X\nbar/X\nba/X\n",
       {"foo", "foobar", "barfoo", "foobarfoo", "Foobar", "FOOBAR"},
       {"fooba", "foob", "barf", "fooBar"}},
      {"CompoundBeginMiddleEnd",
       "COMPOUNDBEGIN B\nCOMPOUNDMIDDLE M\nCOMPOUNDEND E\nCOMPOUNDMIN 2\n", "3\nhead/B\nmid/M\ntail/E\n",
       {"headtail", "headmidtail", "headmidmidtail"},
       {"tailhead", "midtail", "headmid", "headhead"}},
      {"CompoundRuleWithNumericFlags",
       "FLAG num\nCOMPOUNDMIN 1\nCOMPOUNDRULE 1\nCOMPOUNDRULE (1500)*(2000)?\n", "3\nfoo/1500\nbar/1500\nend/2000\n",
       {"foo", "foobar", "foobarfooend", "barend"},
       {"endfoo", "endend", "fooba"}},
      {"CompoundWordMax",
       "COMPOUNDFLAG X\nCOMPOUNDWORDMAX 2\n", "2\nfoo/X\nbar/X\n",
       {"foobar", "barfoo"},
       {"foobarfoo"}},
      {"OnlyInCompound",  // a joining "s" ("Fugen-s") exists only inside compounds
       "COMPOUNDFLAG X\nONLYINCOMPOUND O\nCOMPOUNDMIN 1\n", "3\nfoo/X\nbar/X\ns/OX\n",
       {"foosbar", "foobar"},
       {"s"}},
      {"AffixesInCompoundsNeedPermission",
       "COMPOUNDFLAG X\nCOMPOUNDPERMITFLAG P\nSFX S Y 1\nSFX S 0 s .\nSFX T Y 1\nSFX T 0 t/P .\n"
       "PFX U Y 1\nPFX U 0 un .\n",
       "2\nfoo/XSTU\nbar/XSTU\n",
       {"foobars", "unfoobar", "footbar", "foobar"},
       {"foosbar", "foounbar"}},
      {"CompoundForbidFlag",
       "COMPOUNDFLAG X\nCOMPOUNDFORBIDFLAG F\nSFX S Y 1\nSFX S 0 s/F .\n", "3\nfoo/XS\nbar/X\nbaz/XF\n",
       {"foobar", "foos", "foobaz"},
       {"barfoos", "foosbar", "bazfoo"}},
      {"CheckCompoundDup", "COMPOUNDFLAG X\nCHECKCOMPOUNDDUP\n", "2\nfoo/X\nbar/X\n",
       {"foobar", "barfoo"},
       {"foofoo", "barbar"}},
      {"CheckCompoundCase", "COMPOUNDFLAG X\nCHECKCOMPOUNDCASE\n", "2\nfoo/X\nBar/X\n",
       {"foo", "Bar", "Barfoo"},
       {"fooBar"}},
      {"CheckCompoundTriple", "COMPOUNDFLAG X\nCHECKCOMPOUNDTRIPLE\n", "3\nfoo/X\noox/X\nbar/X\n",
       {"foobar", "barfoo"},
       {"foooox"}},
      {"SimplifiedTriple", "COMPOUNDFLAG X\nCHECKCOMPOUNDTRIPLE\nSIMPLIFIEDTRIPLE\n", "2\nschiff/X\nfahrt/X\n",
       {"schiffahrt"},
       {"schifffahrt"}},
      {"CheckCompoundRep",  // "fooxbar" is a REP fault of the word "fooybar", not a compound
       "COMPOUNDFLAG X\nCHECKCOMPOUNDREP\nREP 1\nREP x y\n", "4\nfoox/X\nbar/X\nfooybar\nbaz/X\n",
       {"fooybar", "fooxbaz"},
       {"fooxbar"}},
      {"CheckCompoundPattern", "COMPOUNDFLAG X\nCHECKCOMPOUNDPATTERN 1\nCHECKCOMPOUNDPATTERN oo b\n",
       "3\nfoo/X\nbar/X\nbaz/X\n",
       {"barfoo", "bazbar"},
       {"foobar", "foobaz"}},
      {"ForceUcase",  // Dutch "straat" makes capitalised compounds only
       "COMPOUNDFLAG C\nFORCEUCASE U\n", "2\nfoo/C\nbar/CU\n",
       {"foo", "bar", "Foobar", "FOOBAR", "barfoo"},
       {"foobar"}},
      {"Circumfix",
       "CIRCUMFIX X\nPFX A Y 1\nPFX A 0 leg/X .\nPFX B Y 1\nPFX B 0 legesleg/X .\nSFX C Y 2\nSFX C 0 obb . \n"
       "SFX C 0 obb/ABX .\n",
       "1\nnagy/C\n",
       {"nagy", "nagyobb", "legnagyobb", "legeslegnagyobb"},
       {"legnagy", "legeslegnagy"}},
      {"NeedAffix",
       "NEEDAFFIX X\nSFX S Y 1\nSFX S 0 s .\nSFX Z Y 1\nSFX Z 0 0 .\n", "3\nscissor/XS\nfoo/XZ\nbar/X\n",
       {"scissors", "foo"},
       {"scissor", "bar"}},
      {"NeedAffixOnAnAffix",  // the suffix "-able" needs a further suffix
       "NEEDAFFIX N\nSFX A Y 1\nSFX A 0 able/NB .\nSFX B Y 1\nSFX B 0 s .\n", "1\ndrink/A\n",
       {"drink", "drinkables"},
       {"drinkable"}},
      {"KeepCase", "KEEPCASE K\n", "3\nfoo/K\nBar/K\niPod/K\n",
       {"foo", "Bar", "iPod"},
       {"Foo", "FOO", "BAR", "bar", "IPOD", "Ipod"}},
      {"ForbiddenWord",
       "FORBIDDENWORD X\nCOMPOUNDFLAG C\nSFX S Y 1\nSFX S 0 s .\n", "4\nfoo/SC\nbar/SC\nfoobar/X\nbad/XS\n",
       {"foo", "bar", "foos", "barfoo"},
       {"foobar", "bad", "bads", "FOOBAR"}},
      {"StemFlagsStayOffWordsListedOnTheirOwn",  // "goods" is listed itself: the stem's X never reaches it
       "FORBIDDENWORD X\nNOSUGGEST N\nSFX S Y 1\nSFX S 0 s .\n", "3\ngood/XS\ngoods\nbadd/X\n",
       {"goods"},
       {"good", "badd"}},
      {"Ignore", "IGNORE ^-\n", "2\nfoobar\nco-op\n",
       {"foobar", "foo^bar", "fo^ob-ar", "coop"},
       {"foo"}},
      {"Break", "BREAK 2\nBREAK -\nBREAK --\n", "2\nfoo\nbar\n",
       {"foo-bar", "bar-foo-foo", "foo--bar"},
       {"foo-baz", "-foo", "foo-"}},
      {"BreakDefault", "", "3\nfoo\nbar\nLondon\n",
       {"foo-bar", "-foo", "foo-", "London-foo", "foo-London", "LONDON-FOO"},
       {"foo-baz", "--", "FOO-LONDON"}},
      {"BreakOff", "BREAK 0\n", "2\nfoo\nbar\n",
       {"foo"},
       {"foo-bar"}},
      {"CheckSharps", "CHECKSHARPS\nKEEPCASE k\n", "3\nStraße\nmüßig/k\nfoo\n",
       {"Straße", "STRASSE", "müßig", "MÜSSIG"},
       {"Strasse", "strasse", "MÜßIG"}},
      {"TurkishCasing", "LANG tr_TR\n", "3\nistanbul\nırmak\nİzmir\n",
       {"istanbul", "İstanbul", "İSTANBUL", "ırmak", "Irmak", "IRMAK", "İzmir", "İZMİR"},
       {"ISTANBUL", "İRMAK", "Izmir", "irmak"}},
      {"ComplexPrefixes",  // twofold prefixes: a prefix's continuation is another prefix
       "COMPLEXPREFIXES\nPFX A Y 1\nPFX A 0 tek/B .\nPFX B Y 1\nPFX B 0 ul .\n", "1\nmar/A\n",
       {"mar", "tekmar", "ultekmar"},
       {"ulmar", "tekulmar"}},
      {"FullStrip", "FULLSTRIP\nSFX A Y 1\nSFX A und ich und\n", "1\nund/A\n",
       {"und", "ich"},
       {"undich"}},
      {"NoFullStripWithoutTheOption", "SFX A Y 1\nSFX A und ich und\n", "1\nund/A\n",
       {"und"},
       {"ich"}},
      {"Wordchars", "WORDCHARS -.\n", "1\nbcd.\n",
       {"bcd."},
       {"bcd"}},
      {"InputConversion", "ICONV 1\nICONV ’ '\n", "1\ndon't\n",
       {"don't", "don’t", "Don’t"},
       {"dont"}},
  };
}

// A parameterised fixture with no state of its own. Each Feature row becomes one test case.
class Format : public ::testing::TestWithParam<Feature> {};

TEST_P(Format, AcceptsAndRejectsAsTheManualSays) {
  const Feature& f = GetParam();
  // Built inside the test, so no row's flags or words reach another row.
  const Checker checker(f.affix, f.words);
  // The message names the row and the word, since one row tests several words.
  for (const auto& word : f.good) EXPECT_TRUE(checker.check(word)) << f.name << ": " << word;
  // Some rejected words need the rule to be read closely. In Circumfix, legnagy has the prefix
  // leg, which carries the CIRCUMFIX flag, but lacks the flagged suffix obb that must come with
  // it.
  for (const auto& word : f.wrong) EXPECT_FALSE(checker.check(word)) << f.name << ": " << word;
}

// The lambda names each instance after its row, so a failure reads as
// Features/Format.AcceptsAndRejectsAsTheManualSays/CompoundFlag. GoogleTest requires these names
// to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Features, Format, ::testing::ValuesIn(features()),
                         [](const auto& info) { return std::string(info.param.name); });

// word_chars returns the WORDCHARS text unchanged, typographic apostrophe included. extract_words
// discards the apostrophes, letters and digits in it on its own side.
TEST(Format, DictionaryWordCharactersReachTheExtractor) {
  const Checker checker("WORDCHARS -’'.\n", "1\npeut-être\n");
  EXPECT_EQ(checker.word_chars(), "-’'.");
}

}  // namespace
}  // namespace vorlith::spell
