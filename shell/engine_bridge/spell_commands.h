#pragma once
// The spell checker's bridge commands:
//   spell_check_words {lang?, words}  -> the words the checker rejects (each once, in order)
//   spell_suggest     {lang?, word, limit?} -> suggestions, best first (8 unless limit says)
//   spell_add_word    {word}          -> null; a personal word for both languages
//   spell_custom_words {}             -> the personal word list
//   spell_languages    {}             -> the languages a checker can be had for:
//                                        "en_GB", "en_US", then every installed
//                                        Hunspell dictionary's code, sorted
// "lang" is one of those codes; any other or missing value reads as "en_GB".
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/spell/checker.h"
#include "shell/bridge/command_registry.h"
#include "shell/files/app_dirs.h"

namespace vorlith::engine_bridge {

struct DictionaryText {
  std::string affix;
  std::string words;
};
// Fetches the two files of a language; nullopt when they cannot be had.
using DictionarySource = std::function<std::optional<DictionaryText>(const std::string& lang)>;

// The dictionaries embedded in the executable ("/dictionaries/en_GB.aff", ...).
DictionarySource embedded_dictionaries();
// The codes of the dictionaries a source holds beyond the two embedded ones.
using LanguageList = std::function<std::vector<std::string>()>;

// Hunspell dictionaries in folders (the first folder holding a language wins).
struct FolderDictionaries {
  std::vector<std::filesystem::path> folders;
  DictionarySource source() const;
  LanguageList languages() const;
};
// The user's dictionary folder (in the data folder), then the system's.
FolderDictionaries installed_dictionary_folders(const files::AppDirs& dirs);
// The embedded English dictionaries first, then the folders' dictionaries.
DictionarySource embedded_then(DictionarySource fallback);

inline constexpr const char* kCustomWordsFile = "custom-words.json";

// The checkers of one run: each language is loaded once, on first use, with every
// personal word added. Only the bridge's worker uses it (its jobs run one at a
// time), so a later request simply finds the load done.
class SpellService {
 public:
  SpellService(DictionarySource source, std::filesystem::path custom_words_file, LanguageList installed = {});

  // The language a request names when a checker can be had for it, else en_GB.
  std::string language(const std::string& requested) const;
  std::vector<std::string> languages() const;

  // The checker, or null when its dictionary could not be loaded (the reason is in
  // load_error(); the load is not tried again in this run).
  spell::Checker* checker(const std::string& lang);
  const std::string& load_error(const std::string& lang) const;
  int loads(const std::string& lang) const;

  // Trims and lower-cases; an empty or already listed word is ignored. Otherwise it
  // is added to every loaded checker and the list is written to the file. Returns
  // whether the word was new.
  bool add_word(const std::string& word);
  const std::vector<std::string>& personal_words();

 private:
  void read_personal_words();

  DictionarySource source_;
  std::filesystem::path custom_words_file_;
  LanguageList installed_;
  std::map<std::string, std::unique_ptr<spell::Checker>> checkers_;
  std::map<std::string, std::string> errors_;
  std::map<std::string, int> loads_;
  std::optional<std::vector<std::string>> personal_;
};

void register_spell_commands(bridge::CommandRegistry& registry, std::shared_ptr<SpellService> service);
void register_spell_commands(bridge::CommandRegistry& registry, const files::AppDirs& dirs);

}  // namespace vorlith::engine_bridge
