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

// True for "en_GB" and "en_US", the two languages the application offers.
bool is_supported_language(std::string_view lang);

// Loads <dir>/<lang>.aff and <dir>/<lang>.dic. On a missing or unreadable file it
// returns null and sets `error` to a message naming the file.
std::unique_ptr<Checker> load_dictionary(const std::filesystem::path& dir, std::string_view lang, std::string& error);

}  // namespace vorlith::spell
