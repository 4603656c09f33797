#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vorlith::files {

// Which paths the page's file commands may touch: the application's own folders,
// files the user picked in a dialog or the system handed over as opened documents,
// and everything inside a folder the user picked (a package). The shell is the
// guard, so a path is judged after resolving ".." and symbolic links: a link inside
// an allowed folder cannot lead out of it.
class FileScope {
 public:
  explicit FileScope(const std::vector<std::filesystem::path>& roots = {});

  void add_root(const std::filesystem::path& folder);
  void grant_file(const std::filesystem::path& file);
  void grant_tree(const std::filesystem::path& folder);

  bool allows(const std::filesystem::path& path) const;
  // True for the folders themselves that anchor the scope; removing one of them
  // would throw away every project's working copy at once.
  bool is_anchor(const std::filesystem::path& path) const;

  // Resolves a page-supplied path and returns it, or throws bridge::CommandError
  // with a message naming the path.
  std::filesystem::path require(const std::string& raw) const;

 private:
  std::vector<std::filesystem::path> trees_;
  std::vector<std::filesystem::path> files_;
};

// The absolute, lexically normal form with every existing symbolic link resolved.
std::filesystem::path resolve_path(const std::filesystem::path& path);

}  // namespace vorlith::files
