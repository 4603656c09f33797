/*
 * Finds and reads Hunspell dictionary pairs on disk for the command-line tool. Candidate folders
 * come from the program's own location, the system Hunspell folder and the user's XDG data folder.
 * installed_dictionaries scans a list of such folders for languages whose .aff and .dic both
 * exist, and load_dictionary reads one pair whole and builds a Checker from it. Every language
 * code is checked against a small character set before it is joined into a file name, so a code
 * cannot reach outside the given folder.
 */
#include "engine/spell/dictionary_files.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <iterator>
#include <system_error>

namespace vorlith::spell {

std::vector<std::filesystem::path> bundled_dictionary_dirs(const std::filesystem::path& program) {
  // Relative to the program, never a path of the machine it was built on: an
  // installed tool finds share/vorlith beside its bin/ folder, one run from its
  // build folder finds the copy the build made.
  const auto prefix = program.parent_path().parent_path();
  return {prefix / "share" / "vorlith" / "dictionaries", prefix / "dictionary-assets" / "dictionaries"};
}

std::filesystem::path running_program() {
  std::error_code code;
  // /proc/self/exe is the Linux link to the running executable. Where it is absent or unreadable,
  // the error code is set and an empty path is returned.
  auto path = std::filesystem::read_symlink("/proc/self/exe", code);
  return code ? std::filesystem::path{} : path;
}

std::filesystem::path system_dictionary_dir() { return "/usr/share/hunspell"; }

bool is_bundled_language(std::string_view lang) { return lang == "en_GB" || lang == "en_US"; }

bool is_valid_language_code(std::string_view lang) {
  // Empty codes and codes over 32 characters fail before the scan. Dots and slashes are not in the
  // allowed set, so "..", "a/b" and "en.US" all fail.
  if (lang.empty() || lang.size() > 32) return false;
  return std::all_of(lang.begin(), lang.end(), [](char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' || ch == '-';
  });
}

std::filesystem::path user_dictionary_dir(const std::filesystem::path& data_dir) { return data_dir / "dictionaries"; }

std::filesystem::path user_dictionary_dir_from_environment() {
  // The same data folder the application uses (XDG base directories).
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::filesystem::path base;
  // An empty or relative XDG_DATA_HOME is ignored in favour of HOME/.local/share, as the XDG base
  // directory rules require.
  if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    // When neither variable is usable, the empty path tells the caller there is no user folder.
    if (!home || !*home) return {};
    base = std::filesystem::path(home) / ".local" / "share";
  }
  return user_dictionary_dir(base / "com.vorlith.app");
}

std::vector<InstalledDictionary> installed_dictionaries(const std::vector<std::filesystem::path>& dirs) {
  // Keying a std::map by code sorts the output. Its count check also lets a language found in an
  // earlier folder shut out later copies.
  std::map<std::string, std::filesystem::path> found;
  for (const auto& dir : dirs) {
    std::error_code code;
    if (dir.empty() || !std::filesystem::is_directory(dir, code)) continue;
    // The error_code overloads keep iteration from throwing. The first error ends the scan of that
    // folder but keeps what was found so far.
    for (std::filesystem::directory_iterator it(dir, code), end; !code && it != end; it.increment(code)) {
      const auto& path = it->path();
      if (path.extension() != ".aff") continue;
      const std::string lang = path.stem().string();
      // A stem that is not a valid code is skipped, so a file such as "my dict.aff" never becomes
      // a language.
      if (!is_valid_language_code(lang) || found.count(lang)) continue;
      std::error_code exists;
      if (std::filesystem::is_regular_file(path, exists) &&
          std::filesystem::is_regular_file(dir / (lang + ".dic"), exists))
        found.emplace(lang, dir);
    }
  }
  std::vector<InstalledDictionary> out;
  for (auto& [lang, dir] : found) out.push_back({lang, dir});
  return out;
}

namespace {

// Fills out with the file's bytes, or sets error and returns false.
bool read_whole(const std::filesystem::path& path, std::string& out, std::string& error) {
  std::error_code code;
  if (!std::filesystem::is_regular_file(path, code)) {
    error = "cannot read the dictionary file " + path.string() + ": " +
            (std::filesystem::exists(path, code) ? "not a regular file" : "no such file");
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read the dictionary file " + path.string();
    return false;
  }
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Only bad() counts as a failure here, because reaching the end of the file is the normal way a
  // whole-file read stops.
  if (in.bad()) {
    error = "cannot read the dictionary file " + path.string();
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<Checker> load_dictionary(const std::filesystem::path& dir, std::string_view lang, std::string& error) {
  if (!is_valid_language_code(lang)) {
    error = "not a language code: " + std::string(lang);
    return nullptr;
  }
  std::string aff;
  std::string dic;
  const std::string base(lang);
  // The .dic is read only when the .aff was read. Either failure leaves read_whole's message in
  // error and returns null.
  if (!read_whole(dir / (base + ".aff"), aff, error) || !read_whole(dir / (base + ".dic"), dic, error)) return nullptr;
  return std::make_unique<Checker>(aff, dic);
}

}  // namespace vorlith::spell
