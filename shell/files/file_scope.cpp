#include "shell/files/file_scope.h"

#include <algorithm>
#include <system_error>

#include "shell/bridge/command_registry.h"

namespace fs = std::filesystem;

namespace vorlith::files {

namespace {

bool is_inside(const fs::path& path, const fs::path& folder) {
  auto p = path.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
    if (f->empty()) continue;  // trailing separator of the folder
    if (p == path.end() || *p != *f) return false;
  }
  return true;
}

}  // namespace

fs::path resolve_path(const fs::path& path) {
  std::error_code error;
  fs::path resolved = fs::weakly_canonical(path, error);
  if (error) resolved = path.lexically_normal();
  return resolved;
}

FileScope::FileScope(const std::vector<fs::path>& roots) {
  for (const auto& root : roots) add_root(root);
}

void FileScope::add_root(const fs::path& folder) { trees_.push_back(resolve_path(folder)); }
void FileScope::grant_tree(const fs::path& folder) { trees_.push_back(resolve_path(folder)); }
void FileScope::grant_file(const fs::path& file) { files_.push_back(resolve_path(file)); }

bool FileScope::allows(const fs::path& path) const {
  if (!path.is_absolute()) return false;
  const fs::path resolved = resolve_path(path);
  if (std::find(files_.begin(), files_.end(), resolved) != files_.end()) return true;
  return std::any_of(trees_.begin(), trees_.end(), [&](const fs::path& tree) { return is_inside(resolved, tree); });
}

bool FileScope::is_anchor(const fs::path& path) const {
  const fs::path resolved = resolve_path(path);
  return std::find(trees_.begin(), trees_.end(), resolved) != trees_.end();
}

fs::path FileScope::require(const std::string& raw) const {
  const fs::path path(raw);
  if (raw.empty() || !path.is_absolute()) {
    throw bridge::CommandError("The path '" + raw + "' is not an absolute path.");
  }
  if (!allows(path)) {
    throw bridge::CommandError("Access to '" + raw +
                               "' is not allowed: it is outside the application's folders and the files you chose.");
  }
  return resolve_path(path);
}

}  // namespace vorlith::files
