/*
 * Creates a uniquely named folder under the system temp directory with mkdtemp. The folder and
 * everything in it are removed when the object is destroyed. Copying is deleted, so only one
 * object ever removes a given folder.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <stdlib.h>

namespace vorlith::testing {

// A real folder on disk for one test, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vorlith-test-XXXXXX").string();
    // mkdtemp fills in the six X characters in place, which is why pattern is a mutable string.
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ignored;
    // Errors land in the error_code, so the destructor never throws while removing the folder.
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  std::filesystem::path write(const std::string& name, const std::string& content) const {
    const auto file = path_ / name;
    // Subfolders named in name are created first, so a name such as "a/b.txt" works.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
    return file;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace vorlith::testing
