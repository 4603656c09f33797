#include "engine/spell/dictionary_files.h"

#include <fstream>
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
  auto path = std::filesystem::read_symlink("/proc/self/exe", code);
  return code ? std::filesystem::path{} : path;
}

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
