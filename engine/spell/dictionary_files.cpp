#include "engine/spell/dictionary_files.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace vorlith::spell {

std::filesystem::path build_dictionary_dir() { return VORLITH_DICTIONARY_DIR; }
std::filesystem::path system_dictionary_dir() { return "/usr/share/hunspell"; }

bool is_supported_language(std::string_view lang) { return lang == "en_GB" || lang == "en_US"; }

namespace {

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
  if (in.bad()) {
    error = "cannot read the dictionary file " + path.string();
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<Checker> load_dictionary(const std::filesystem::path& dir, std::string_view lang, std::string& error) {
  std::string aff;
  std::string dic;
  const std::string base(lang);
  if (!read_whole(dir / (base + ".aff"), aff, error) || !read_whole(dir / (base + ".dic"), dic, error)) return nullptr;
  return std::make_unique<Checker>(aff, dic);
}

}  // namespace vorlith::spell
