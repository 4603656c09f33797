#pragma once
// Reading a language's two dictionary files from a folder (the command-line tool;
// the application reads them from its embedded assets instead).
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/spell/checker.h"

namespace vorlith::spell {

// The folders where the dictionaries shipped with Vorlith may lie, for the program
// at `program`: the installed place first, then the build folder's copy.
std::vector<std::filesystem::path> bundled_dictionary_dirs(const std::filesystem::path& program);

// The running program's own path (empty when the system does not say).
std::filesystem::path running_program();
// The system's Hunspell folder, /usr/share/hunspell.
std::filesystem::path system_dictionary_dir();

// The two languages shipped with Vorlith itself; en_GB is the default.
inline constexpr const char* kDefaultLanguage = "en_GB";
bool is_bundled_language(std::string_view lang);

// A language code as a dictionary's file name holds it ("de_DE", "fr", "sr-Latn"):
// letters, digits, "_" and "-", at most 32 characters. Anything else (a path, "..")
// never names a dictionary.
bool is_valid_language_code(std::string_view lang);

// The folder of the user's data folder where a writer drops an .aff/.dic pair
// (XDG_DATA_HOME/com.vorlith.app/dictionaries, or under HOME/.local/share).
std::filesystem::path user_dictionary_dir(const std::filesystem::path& data_dir);
std::filesystem::path user_dictionary_dir_from_environment();

struct InstalledDictionary {
  std::string code;
  std::filesystem::path dir;  // where its .aff and .dic lie
};
// Every language with both files in one of `dirs` (the first folder holding a
// language wins), sorted by code.
std::vector<InstalledDictionary> installed_dictionaries(const std::vector<std::filesystem::path>& dirs);

// Loads <dir>/<lang>.aff and <dir>/<lang>.dic. On a missing or unreadable file it
// returns null and sets `error` to a message naming the file.
std::unique_ptr<Checker> load_dictionary(const std::filesystem::path& dir, std::string_view lang, std::string& error);

}  // namespace vorlith::spell
