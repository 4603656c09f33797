#pragma once
// Reading a language's two dictionary files from a folder (the command-line tool;
// the application reads them from its embedded assets instead).
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/spell/checker.h"

namespace vorlith::spell {

// The folder where the build copied "en_GB.aff" and the others.
std::filesystem::path build_dictionary_dir();
// The system's Hunspell folder, /usr/share/hunspell.
std::filesystem::path system_dictionary_dir();

// True for "en_GB" and "en_US", the two languages the application offers.
bool is_supported_language(std::string_view lang);

// Loads <dir>/<lang>.aff and <dir>/<lang>.dic. On a missing or unreadable file it
// returns null and sets `error` to a message naming the file.
std::unique_ptr<Checker> load_dictionary(const std::filesystem::path& dir, std::string_view lang, std::string& error);

}  // namespace vorlith::spell
