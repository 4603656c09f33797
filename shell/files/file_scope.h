#pragma once

#include <filesystem>
#include <optional>
#include <shared_mutex>
#include <string>
#include <vector>

#include "engine/common/atomic_file.h"
#include "shell/bridge/command_registry.h"
#include "shell/files/app_dirs.h"

namespace vorlith::files {

// Which paths the page's file commands may touch: the application's own folders,
// files the user picked in a dialog or the system handed over as opened documents,
// and everything inside a folder the user picked (a package). The shell is the
// guard, so a path is judged after resolving ".." and symbolic links: a link inside
// an allowed folder cannot lead out of it, and a path that cannot be resolved to
// the end is refused rather than judged by its spelling. Dialogs grant on the main
// loop while the worker checks, so it is safe to use from both.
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

  // Resolves a page-supplied path once and returns that resolved form, which is
  // the one to open; throws bridge::CommandError with a message naming the path.
  std::filesystem::path require(const std::string& raw) const;

 private:
  bool allows_resolved(const std::filesystem::path& resolved) const;

  mutable std::shared_mutex mutex_;
  std::vector<std::filesystem::path> trees_;
  std::vector<std::filesystem::path> files_;
};

// The absolute path with every symbolic link and "." or ".." resolved as the system
// would (a part that does not exist yet counts as a plain folder to be created), or
// nullopt when that cannot be done to the end: a part that cannot be examined (too
// long a name, a loop of links, no permission, a file where a folder should be).
std::optional<std::filesystem::path> resolve_fully(const std::filesystem::path& path);

// The absolute, lexically normal form with every existing symbolic link resolved;
// for the application's own folders, which exist or are created at start.
std::filesystem::path resolve_path(const std::filesystem::path& path);

// Reads a file at a path `require` returned. No symbolic link is followed on the
// way, so a link put in place after the check cannot redirect the read; only a
// regular file is read, and none larger than `max_bytes` (the engine's own limit
// on what it reads, refused with its message). Throws bridge::CommandError, or
// FileTooLarge for a file over the limit.
std::string read_resolved_file(const std::filesystem::path& resolved,
                               std::size_t max_bytes = kMaxInputBytes);

// A file refused for its size: its message names the file and the limit, and is
// worth showing as it is where other read failures get a general message.
class FileTooLarge : public bridge::CommandError {
 public:
  using bridge::CommandError::CommandError;
};

// The one file the page may hand to the system's default application: the
// printable page the exports write into the local data folder (a page-written
// script or desktop entry beside it must never be launched). Returns its resolved
// path or throws bridge::CommandError naming the path.
std::filesystem::path require_printable_page(const AppDirs& dirs, const std::string& raw);

}  // namespace vorlith::files
