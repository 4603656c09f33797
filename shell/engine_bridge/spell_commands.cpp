/*
 * Loads Hunspell-style dictionaries per language and answers the spell bridge commands from them.
 * A DictionarySource fetches a language's affix and word texts, from the executable's assets for
 * the bundled languages and from installed folders for the rest. SpellService resolves a requested
 * code to a known language and loads each checker lazily, once. It remembers a failed load so it
 * is never retried, and reads the personal word list from its JSON file on first use. All
 * registered commands share one service through a shared_ptr, and the checking commands turn a
 * failed load into a CommandError carrying the stored reason.
 */
#include "shell/engine_bridge/spell_commands.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
#include <system_error>

#include "engine/common/atomic_file.h"
#include "engine/spell/dictionary_files.h"
#include "engine/spell/unicode.h"
#include "shell/assets/asset_table.h"
#include "shell/engine_bridge/engine_errors.h"

namespace vorlith::engine_bridge {

using bridge::ArgType;
using bridge::CommandError;
using bridge::Json;

namespace {
// Number of suggestions spell_suggest returns when no numeric limit is given.
constexpr std::size_t kDefaultSuggestions = 8;
// load_error returns a reference, so a language with no recorded error needs an empty string that
// outlives the call.
const std::string kNoError;
}  // namespace

DictionarySource embedded_dictionaries() {
  return [](const std::string& lang) -> std::optional<DictionaryText> {
    // Exact lookups: the table's page fallback must never stand in for a dictionary.
    const auto& table = assets::embedded_assets();
    const auto* affix = table.find_exact("/dictionaries/" + lang + ".aff");
    const auto* words = table.find_exact("/dictionaries/" + lang + ".dic");
    // Both files are needed; a language with only one of them counts as unavailable.
    if (!affix || !words) return std::nullopt;
    try {
      return DictionaryText{table.content(*affix), table.content(*words)};
    } catch (const std::exception&) {
      return std::nullopt;
    }
  };
}

DictionarySource FolderDictionaries::source() const {
  // The folder list is copied into the lambda, so the source keeps working after this
  // FolderDictionaries is gone.
  return [folders = folders](const std::string& lang) -> std::optional<DictionaryText> {
    // Only a plain language code ever becomes part of a path.
    if (!spell::is_valid_language_code(lang)) return std::nullopt;
    // The folders are scanned again on every fetch. The first entry with the code wins, and a read
    // failure of either file ends the search with nullopt instead of trying a later folder.
    for (const auto& dictionary : spell::installed_dictionaries(folders)) {
      if (dictionary.code != lang) continue;
      try {
        return DictionaryText{files::read_file(dictionary.dir / (lang + ".aff")),
                              files::read_file(dictionary.dir / (lang + ".dic"))};
      } catch (const std::exception&) {
        return std::nullopt;
      }
    }
    return std::nullopt;
  };
}

LanguageList FolderDictionaries::languages() const {
  return [folders = folders] {
    std::vector<std::string> codes;
    for (const auto& dictionary : spell::installed_dictionaries(folders)) codes.push_back(dictionary.code);
    return codes;
  };
}

FolderDictionaries installed_dictionary_folders(const files::AppDirs& dirs) {
  return {{spell::user_dictionary_dir(dirs.data), spell::system_dictionary_dir()}};
}

DictionarySource embedded_then(DictionarySource fallback) {
  return [embedded = embedded_dictionaries(), fallback = std::move(fallback)](const std::string& lang) {
    // Bundled codes never reach the folders, so a folder copy of en_GB cannot replace the embedded
    // one; other codes go to the fallback, or give nullopt when none was given.
    if (spell::is_bundled_language(lang)) return embedded(lang);
    return fallback ? fallback(lang) : std::nullopt;
  };
}

SpellService::SpellService(DictionarySource source, std::filesystem::path custom_words_file, LanguageList installed)
    : source_(std::move(source)), custom_words_file_(std::move(custom_words_file)), installed_(std::move(installed)) {}

std::vector<std::string> SpellService::languages() const {
  // The two bundled codes always come first, in this order. Installed codes are sorted and
  // appended without duplicates, so an installed en_US or a code found twice is listed once.
  std::vector<std::string> codes{"en_GB", "en_US"};
  if (!installed_) return codes;
  std::vector<std::string> more;
  try {
    more = installed_();
  } catch (const std::exception&) {
    more.clear();  // an unreadable folder offers nothing more
  }
  std::sort(more.begin(), more.end());
  for (auto& code : more)
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(std::move(code));
  return codes;
}

std::string SpellService::language(const std::string& requested) const {
  if (spell::is_bundled_language(requested)) return requested;
  // A code rejected by is_valid_language_code becomes the default without listing the folders at
  // all.
  if (!spell::is_valid_language_code(requested)) return spell::kDefaultLanguage;
  // languages() rescans the installed folders on each call, so this branch costs a folder listing.
  const auto codes = languages();
  return std::find(codes.begin(), codes.end(), requested) != codes.end() ? requested : spell::kDefaultLanguage;
}

void SpellService::read_personal_words() {
  // Reads at most once per service. After the first call personal_ is set even when the file is
  // missing or unreadable, so later calls use the in-memory list.
  if (personal_) return;
  personal_.emplace();
  std::error_code code;
  // With the error_code overload a failing check does not throw; it counts as no file.
  if (!std::filesystem::exists(custom_words_file_, code)) return;
  try {
    const Json list = Json::parse(files::read_file(custom_words_file_));
    if (!list.is_array()) return;
    for (const auto& item : list) {
      if (!item.is_string()) continue;
      // Normalised like add_word, so "Quibbleton" and "quibbleton" become one entry; non-strings
      // and blank items are skipped.
      const std::string word = spell::lower(spell::trim(item.get<std::string>()));
      if (!word.empty() && std::find(personal_->begin(), personal_->end(), word) == personal_->end())
        personal_->push_back(word);
    }
  } catch (const std::exception&) {
    // Not readable or not a JSON list: it contributes nothing.
  }
}

const std::vector<std::string>& SpellService::personal_words() {
  read_personal_words();
  return *personal_;
}

spell::Checker* SpellService::checker(const std::string& requested) {
  // A loaded language is answered without looking at the folders again.
  if (const auto it = checkers_.find(requested); it != checkers_.end()) return it->second.get();
  const std::string lang = language(requested);
  // The second lookup comes after resolving, so an unknown code that resolves to the default
  // shares the default's checker.
  if (const auto it = checkers_.find(lang); it != checkers_.end()) return it->second.get();
  // A failed language stays failed for the run, so repeated requests get the stored reason without
  // another fetch.
  if (errors_.count(lang)) return nullptr;
  // Counts fetch attempts per resolved language; loads() reports it.
  ++loads_[lang];
  std::optional<DictionaryText> text;
  try {
    text = source_(lang);
  } catch (const std::exception&) {
    // A throwing source is treated like one that returns nullopt.
    text.reset();
  }
  if (!text) {
    errors_[lang] = "The " + lang + " dictionary could not be loaded.";
    return nullptr;
  }
  auto checker = std::make_unique<spell::Checker>(text->affix, text->words);
  // New words are added to loaded checkers by add_word, and a checker loaded later gets the whole
  // list here, so every checker holds every personal word.
  for (const auto& word : personal_words()) checker->add_personal_word(word);
  return (checkers_[lang] = std::move(checker)).get();
}

const std::string& SpellService::load_error(const std::string& lang) const {
  const auto it = errors_.find(language(lang));
  return it == errors_.end() ? kNoError : it->second;
}

int SpellService::loads(const std::string& lang) const {
  const auto it = loads_.find(language(lang));
  return it == loads_.end() ? 0 : it->second;
}

bool SpellService::add_word(const std::string& raw) {
  read_personal_words();
  const std::string word = spell::lower(spell::trim(raw));
  if (word.empty() || std::find(personal_->begin(), personal_->end(), word) != personal_->end()) return false;
  personal_->push_back(word);
  // The list and the loaded checkers change before the file is written, so the word keeps working
  // for this run even if the write throws.
  for (auto& [lang, checker] : checkers_) checker->add_personal_word(word);
  std::error_code code;
  // Folder creation errors are ignored; a folder that still cannot be written to shows up as the
  // atomic write's failure.
  std::filesystem::create_directories(custom_words_file_.parent_path(), code);
  files::write_file_atomically(custom_words_file_, Json(*personal_).dump(2) + "\n");
  return true;
}

void register_spell_commands(bridge::CommandRegistry& registry, std::shared_ptr<SpellService> service) {
  auto require = [service](const Json& args) -> spell::Checker& {
    // A missing or non-string lang becomes "", which goes through the same resolution as any other
    // requested code.
    const std::string lang = args.contains("lang") && args["lang"].is_string() ? args["lang"].get<std::string>() : "";
    spell::Checker* checker = service->checker(lang);
    if (!checker) throw CommandError(service->load_error(lang));
    return *checker;
  };

  registry.add_work("spell_check_words", {{"lang", ArgType::String, false}, {"words", ArgType::StringArray}},
                    [require](const Json& args) -> Json {
                      const spell::Checker& checker = require(args);
                      Json rejected = Json::array();
                      // seen makes each distinct word count once, so rejections come back in
                      // first-seen order without repeats; comparison is exact, so "HELLO" and
                      // "hELLO" are checked separately.
                      std::set<std::string> seen;
                      for (const auto& item : args["words"]) {
                        const auto& word = item.get_ref<const std::string&>();
                        if (!seen.insert(word).second) continue;
                        if (!checker.check(word)) rejected.push_back(word);
                      }
                      return rejected;
                    });

  registry.add_work(
      "spell_suggest", {{"lang", ArgType::String, false}, {"word", ArgType::String}, {"limit", ArgType::UInt32, false}},
      [require](const Json& args) -> Json {
        const spell::Checker& checker = require(args);
        auto suggestions = checker.suggest(args["word"].get_ref<const std::string&>());
        // The limit only truncates: 0 gives an empty list, and a larger limit never pads.
        const std::size_t limit = args.contains("limit") && args["limit"].is_number() ? args["limit"].get<std::size_t>()
                                                                                      : kDefaultSuggestions;
        if (suggestions.size() > limit) suggestions.resize(limit);
        return suggestions;
      });

  registry.add_work("spell_add_word", {{"word", ArgType::String}}, [service](const Json& args) -> Json {
    // A failed save is reported with this context; the word has already been added in memory by
    // then.
    answering({.failure_context = "The word was added for this run but could not be saved"},
              [&] { service->add_word(args["word"].get<std::string>()); });
    // Answers null whether or not the word was new.
    return nullptr;
  });

  registry.add_work("spell_custom_words", {}, [service](const Json&) -> Json { return service->personal_words(); });

  registry.add_work("spell_languages", {}, [service](const Json&) -> Json { return service->languages(); });
}

void register_spell_commands(bridge::CommandRegistry& registry, const files::AppDirs& dirs) {
  // The source and the language list come from the same folder list, so the installed codes
  // spell_languages offers are the ones the fallback source searches.
  const FolderDictionaries installed = installed_dictionary_folders(dirs);
  register_spell_commands(registry, std::make_shared<SpellService>(embedded_then(installed.source()),
                                                                   dirs.data / kCustomWordsFile, installed.languages()));
}

}  // namespace vorlith::engine_bridge
