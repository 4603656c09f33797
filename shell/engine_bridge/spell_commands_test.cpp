/*
 * Tests the spell commands against a fake two-language source that counts its fetches, with a
 * personal word file in a temporary folder. It checks that rejected words come back once and in
 * order, that each language loads once per run, and that unknown codes read as British. It also
 * checks suggestion limits, and that personal words are normalised, saved and known in every
 * loaded language. Further tests cover a failed load rejecting every time after one fetch,
 * installed folders with their precedence and an ISO8859-1 dictionary, and embedded lookups having
 * no page fallback.
 */
#include "shell/engine_bridge/spell_commands.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>

#include "shell/testing/recorded_reply.h"
#include "shell/testing/temp_folder.h"

namespace vorlith::engine_bridge {
namespace {

using bridge::Json;

// Shared by both fake languages. The ICONV line maps the typographic apostrophe to the plain one,
// so "don’t" matches "don't", and the S flag adds an "s" suffix.
const char* const kAffix = "SET UTF-8\nICONV 1\nICONV ’ '\nTRY esianrtolcdugmphbyfvkwz'\nSFX S Y 1\nSFX S 0 s .\n";

// When a map is given, each fetch bumps its language's count, so tests can see how often a
// language was fetched.
DictionarySource fake_source(std::map<std::string, int>* fetches = nullptr) {
  return [fetches](const std::string& lang) -> std::optional<DictionaryText> {
    if (fetches) ++(*fetches)[lang];
    // The two word lists differ only in colour and color, so each language's checker can be told
    // apart.
    if (lang == "en_GB") return DictionaryText{kAffix, "3\nhello/S\ncolour/S\ndon't\n"};
    if (lang == "en_US") return DictionaryText{kAffix, "3\nhello/S\ncolor/S\ndon't\n"};
    return std::nullopt;
  };
}

// A French dictionary as older ones are written: in ISO8859-1.
std::string latin1_french_affix() { return "SET ISO8859-1\nTRY esianrtolcdugmp\xE9\n"; }
std::string latin1_french_words() { return "2\ncaf\xE9\nna\xEFve\n"; }

std::string read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using Recording = testing::RecordedReply;

class SpellCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // The personal word file lies in a "data" subfolder that does not exist yet, so add_word must
    // create it.
    service_ = std::make_shared<SpellService>(fake_source(&fetches_), folder_ / "data" / kCustomWordsFile);
    register_spell_commands(registry_, service_);
  }
  std::shared_ptr<Recording> call(const std::string& cmd, const Json& args) {
    auto reply = std::make_shared<Recording>();
    registry_.dispatch(Json{{"cmd", cmd}, {"args", args}}, reply);
    return reply;
  }

  testing::TempFolder folder_;
  std::map<std::string, int> fetches_;
  std::shared_ptr<SpellService> service_;
  bridge::CommandRegistry registry_;
};

TEST_F(SpellCommands, CheckWordsReturnsTheRejectedOnesOnce) {
  const auto reply =
      call("spell_check_words",
           {{"lang", "en_GB"}, {"words", {"hello", "HELLO", "hELLO", "colour", "color", "don’t", "color"}}});
  ASSERT_TRUE(reply->value) << reply->error.value_or("");
  // "HELLO" passes as the capitalised form of a listed word while "hELLO" does not, and the second
  // "color" is not repeated.
  EXPECT_EQ(*reply->value, Json({"hELLO", "color"}));
  const auto us = call("spell_check_words", {{"lang", "en_US"}, {"words", {"colour", "color"}}});
  EXPECT_EQ(*us->value, Json({"colour"}));
}

TEST_F(SpellCommands, EachLanguageIsLoadedOncePerRun) {
  // Three rounds of check and suggest on en_GB must share a single fetch.
  for (int i = 0; i < 3; ++i) {
    call("spell_check_words", {{"lang", "en_GB"}, {"words", {"x"}}});
    call("spell_suggest", {{"lang", "en_GB"}, {"word", "helo"}});
  }
  call("spell_check_words", {{"lang", "en_US"}, {"words", {"x"}}});
  EXPECT_EQ(fetches_["en_GB"], 1);
  EXPECT_EQ(fetches_["en_US"], 1);
  EXPECT_EQ(service_->loads("en_GB"), 1);
}

TEST_F(SpellCommands, UnknownOrMissingLanguageReadsAsBritish) {
  // fr_FR is neither bundled nor installed, so it resolves to en_GB before any fetch and the fake
  // source never sees it.
  EXPECT_EQ(*call("spell_check_words", {{"lang", "fr_FR"}, {"words", {"colour"}}})->value, Json::array());
  EXPECT_EQ(*call("spell_check_words", {{"words", {"colour"}}})->value, Json::array());
  EXPECT_EQ(fetches_.count("fr_FR"), 0u);
}

TEST_F(SpellCommands, SuggestHonoursTheLimit) {
  const auto reply = call("spell_suggest", {{"lang", "en_GB"}, {"word", "helo"}});
  ASSERT_TRUE(reply->value);
  ASSERT_FALSE(reply->value->empty());
  EXPECT_EQ((*reply->value)[0], "hello");
  EXPECT_LE(reply->value->size(), 8u);
  // A limit of 0 empties the list, and a correctly spelt word gets no suggestions.
  EXPECT_EQ(call("spell_suggest", {{"word", "helo"}, {"limit", 0}})->value->size(), 0u);
  EXPECT_EQ(*call("spell_suggest", {{"word", "hello"}})->value, Json::array());
}

TEST_F(SpellCommands, AddedWordsAreLowerCasedSavedAndKnownInBothLanguages) {
  // en_GB is loaded before the word is added and en_US after, which covers both ways a checker
  // receives a personal word.
  call("spell_check_words", {{"lang", "en_GB"}, {"words", {"x"}}});  // en_GB loaded before the word is added
  EXPECT_TRUE(call("spell_add_word", {{"word", "  Zorblax "}})->value);
  EXPECT_EQ(Json::parse(read(folder_ / "data" / kCustomWordsFile)), Json({"zorblax"}));
  for (const char* lang : {"en_GB", "en_US"}) {
    const auto reply = call("spell_check_words", {{"lang", lang}, {"words", {"Zorblax", "ZORBLAX", "zorblax"}}});
    EXPECT_EQ(*reply->value, Json::array()) << lang;
  }
  call("spell_add_word", {{"word", "ZORBLAX"}});  // already listed
  call("spell_add_word", {{"word", "   "}});      // empty
  EXPECT_EQ(*call("spell_custom_words", Json::object())->value, Json({"zorblax"}));
}

TEST_F(SpellCommands, PersonalWordsFileIsReadOnFirstUse) {
  // The number, the null and the blank item are dropped, and the two spellings of quibbleton
  // collapse into one entry.
  folder_.write("data/custom-words.json", R"(["Quibbleton", 42, null, "  ", "quibbleton", "frobnitz"])");
  EXPECT_EQ(*call("spell_check_words", {{"words", {"Quibbleton", "frobnitz", "nope"}}})->value, Json({"nope"}));
  EXPECT_EQ(*call("spell_custom_words", Json::object())->value, Json({"quibbleton", "frobnitz"}));
}

TEST_F(SpellCommands, BadPersonalWordsFileContributesNothing) {
  // An object instead of a list gives an empty list, and the next add_word overwrites the file
  // with a proper list.
  folder_.write("data/custom-words.json", R"({"not": "a list"})");
  EXPECT_EQ(*call("spell_custom_words", Json::object())->value, Json::array());
  EXPECT_TRUE(call("spell_add_word", {{"word", "Zorblax"}})->value);
  EXPECT_EQ(Json::parse(read(folder_ / "data" / kCustomWordsFile)), Json({"zorblax"}));
}

TEST(SpellCommandsFailure, MissingDictionaryRejectsWithAClearMessageEveryTime) {
  testing::TempFolder folder;
  int fetches = 0;
  // This source always fails; the second call must be answered from the stored error without
  // fetching again.
  auto service = std::make_shared<SpellService>(
      [&fetches](const std::string&) -> std::optional<DictionaryText> {
        ++fetches;
        return std::nullopt;
      },
      folder / kCustomWordsFile);
  bridge::CommandRegistry registry;
  register_spell_commands(registry, service);
  for (int i = 0; i < 2; ++i) {
    auto reply = std::make_shared<Recording>();
    registry.dispatch(Json{{"cmd", "spell_check_words"}, {"args", {{"lang", "en_US"}, {"words", {"x"}}}}}, reply);
    ASSERT_TRUE(reply->error);
    EXPECT_EQ(*reply->error, "The en_US dictionary could not be loaded.");
  }
  EXPECT_EQ(fetches, 1);
}

TEST(SpellLanguages, EveryInstalledDictionaryIsOfferedAndChecks) {
  // A writer's own folder and a system folder; the writer's copy of a language wins.
  testing::TempFolder folder;
  // The de_DE in "mine" wins over the system copy, so "nichts" is rejected. only_aff lacks its
  // .dic file and "bad name" is no usable code, so neither is offered.
  folder.write("mine/de_DE.aff", "SET UTF-8\nSFX S Y 1\nSFX S 0 n .\n");
  folder.write("mine/de_DE.dic", "1\nStraße/S\n");
  folder.write("system/de_DE.aff", "SET UTF-8\n");
  folder.write("system/de_DE.dic", "1\nnichts\n");
  folder.write("system/fr_FR.aff", latin1_french_affix());
  folder.write("system/fr_FR.dic", latin1_french_words());
  folder.write("system/only_aff.aff", "SET UTF-8\n");
  folder.write("system/bad name.aff", "SET UTF-8\n");
  folder.write("system/bad name.dic", "1\nx\n");
  const FolderDictionaries installed{{folder / "mine", folder / "system"}};
  auto service = std::make_shared<SpellService>(embedded_then(installed.source()), folder / kCustomWordsFile,
                                                installed.languages());
  bridge::CommandRegistry registry;
  register_spell_commands(registry, service);
  const auto call = [&](const std::string& cmd, const Json& args) {
    auto reply = std::make_shared<Recording>();
    registry.dispatch(Json{{"cmd", cmd}, {"args", args}}, reply);
    return reply;
  };
  EXPECT_EQ(*call("spell_languages", Json::object())->value, Json({"en_GB", "en_US", "de_DE", "fr_FR"}));
  // The S suffix of the chosen affix accepts "Straßen", while "STRASSE" is rejected.
  EXPECT_EQ(*call("spell_check_words", {{"lang", "de_DE"}, {"words", {"Straße", "Straßen", "STRASSE", "nichts"}}})->value,
            Json({"STRASSE", "nichts"}));
  // The ISO8859-1 files must still accept the words given here and suggest "café" for "cafe".
  EXPECT_EQ(*call("spell_check_words", {{"lang", "fr_FR"}, {"words", {"café", "naïve", "fiancèe"}}})->value,
            Json({"fiancèe"}));
  EXPECT_EQ(*call("spell_suggest", {{"lang", "fr_FR"}, {"word", "cafe"}})->value, Json({"café"}));
  // A code that is no installed dictionary, or that tries to be a path, reads as British.
  for (const char* lang : {"xx_XX", "../system/fr_FR", "bad name", "only_aff"})
    EXPECT_EQ(service->language(lang), "en_GB") << lang;
}

TEST(EmbeddedDictionaries, BothLanguagesAreEmbeddedAndLoad) {
  // Reads the real embedded assets; the word lists are checked only by size and a couple of words.
  const auto source = embedded_dictionaries();
  for (const char* lang : {"en_GB", "en_US"}) {
    const auto text = source(lang);
    ASSERT_TRUE(text) << lang;
    EXPECT_NE(text->affix.find("SFX"), std::string::npos);
    EXPECT_GT(text->words.size(), 100000u);
    const spell::Checker checker(text->affix, text->words);
    EXPECT_TRUE(checker.check("HELLO"));
    // The all-caps form of a listed word is accepted, while mixed case is not.
    EXPECT_FALSE(checker.check("hELLO"));
  }
  // find_exact keeps a missing dictionary from being answered with the page fallback.
  EXPECT_FALSE(source("fr_FR"));  // no page fallback for a missing dictionary
}

}  // namespace
}  // namespace vorlith::engine_bridge
