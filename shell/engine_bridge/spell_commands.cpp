#include "shell/engine_bridge/spell_commands.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
#include <system_error>

#include "engine/common/atomic_file.h"
#include "engine/spell/unicode.h"
#include "shell/assets/asset_table.h"
#include "shell/engine_bridge/engine_errors.h"

namespace vorlith::engine_bridge {

using bridge::ArgType;
using bridge::CommandError;
using bridge::Json;

namespace {
constexpr std::size_t kDefaultSuggestions = 8;
const std::string kNoError;
}  // namespace

DictionarySource embedded_dictionaries() {
  return [](const std::string& lang) -> std::optional<DictionaryText> {
    // Exact lookups: the table's page fallback must never stand in for a dictionary.
    const auto& table = assets::embedded_assets();
    const auto* affix = table.find_exact("/dictionaries/" + lang + ".aff");
    const auto* words = table.find_exact("/dictionaries/" + lang + ".dic");
    if (!affix || !words) return std::nullopt;
    try {
      return DictionaryText{table.content(*affix), table.content(*words)};
    } catch (const std::exception&) {
      return std::nullopt;
    }
  };
}

SpellService::SpellService(DictionarySource source, std::filesystem::path custom_words_file)
    : source_(std::move(source)), custom_words_file_(std::move(custom_words_file)) {}

std::string SpellService::language(const std::string& requested) { return requested == "en_US" ? "en_US" : "en_GB"; }

void SpellService::read_personal_words() {
  if (personal_) return;
  personal_.emplace();
  std::error_code code;
  if (!std::filesystem::exists(custom_words_file_, code)) return;
  try {
    const Json list = Json::parse(files::read_file(custom_words_file_));
    if (!list.is_array()) return;
    for (const auto& item : list) {
      if (!item.is_string()) continue;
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
  const std::string lang = language(requested);
  if (const auto it = checkers_.find(lang); it != checkers_.end()) return it->second.get();
  if (errors_.count(lang)) return nullptr;
  ++loads_[lang];
  std::optional<DictionaryText> text;
  try {
    text = source_(lang);
  } catch (const std::exception&) {
    text.reset();
  }
  if (!text) {
    errors_[lang] = "The " + lang + " dictionary could not be loaded.";
    return nullptr;
  }
  auto checker = std::make_unique<spell::Checker>(text->affix, text->words);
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
  for (auto& [lang, checker] : checkers_) checker->add_personal_word(word);
  std::error_code code;
  std::filesystem::create_directories(custom_words_file_.parent_path(), code);
  files::write_file_atomically(custom_words_file_, Json(*personal_).dump(2) + "\n");
  return true;
}

void register_spell_commands(bridge::CommandRegistry& registry, std::shared_ptr<SpellService> service) {
  auto require = [service](const Json& args) -> spell::Checker& {
    const std::string lang = args.contains("lang") && args["lang"].is_string() ? args["lang"].get<std::string>() : "";
    spell::Checker* checker = service->checker(lang);
    if (!checker) throw CommandError(service->load_error(lang));
    return *checker;
  };

  registry.add_work("spell_check_words", {{"lang", ArgType::String, false}, {"words", ArgType::StringArray}},
                    [require](const Json& args) -> Json {
                      const spell::Checker& checker = require(args);
                      Json rejected = Json::array();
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
        const std::size_t limit = args.contains("limit") && args["limit"].is_number() ? args["limit"].get<std::size_t>()
                                                                                      : kDefaultSuggestions;
        if (suggestions.size() > limit) suggestions.resize(limit);
        return suggestions;
      });

  registry.add_work("spell_add_word", {{"word", ArgType::String}}, [service](const Json& args) -> Json {
    answering({.failure_context = "The word was added for this run but could not be saved"},
              [&] { service->add_word(args["word"].get<std::string>()); });
    return nullptr;
  });

  registry.add_work("spell_custom_words", {}, [service](const Json&) -> Json { return service->personal_words(); });
}

void register_spell_commands(bridge::CommandRegistry& registry, const files::AppDirs& dirs) {
  register_spell_commands(registry,
                          std::make_shared<SpellService>(embedded_dictionaries(), dirs.data / kCustomWordsFile));
}

}  // namespace vorlith::engine_bridge
