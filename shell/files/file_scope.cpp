#include "shell/files/file_scope.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "engine/common/error.h"
#include "engine/export/plan/plan_exports.h"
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

[[noreturn]] void refuse_unresolvable(const std::string& raw) {
  throw bridge::CommandError("The path '" + raw + "' cannot be resolved, so it is not allowed.");
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Opens for reading without following any symbolic link in any part of the path.
int open_without_links(const fs::path& path) {
  open_how how{};
  how.flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
  const long fd = ::syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how);
  if (fd >= 0 || errno != ENOSYS) return static_cast<int>(fd);
  // Kernels before 5.6: refuse a link in the last part, then check where the
  // descriptor really leads.
  const int fallback = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW);
  if (fallback < 0) return fallback;
  std::error_code error;
  const auto actual = fs::read_symlink("/proc/self/fd/" + std::to_string(fallback), error);
  if (error || actual != path) {
    ::close(fallback);
    errno = ELOOP;
    return -1;
  }
  return fallback;
}

}  // namespace

std::optional<fs::path> resolve_fully(const fs::path& path) {
  if (!path.is_absolute()) return std::nullopt;
  // The longest leading part that exists, spelled as given: the system resolves
  // its links and dots exactly as an open would.
  fs::path existing;
  auto part = path.begin();
  for (; part != path.end(); ++part) {
    const fs::path candidate = existing / *part;
    struct stat info {};
    if (::stat(candidate.c_str(), &info) == 0) {
      existing = candidate;
      continue;
    }
    if (errno != ENOENT) return std::nullopt;
    break;
  }
  std::error_code error;
  fs::path resolved = fs::canonical(existing, error);
  if (error) return std::nullopt;
  bool climbs = false;
  for (; part != path.end(); ++part) {
    if (*part == "..") climbs = true;
    if (*part == "." || part->empty()) continue;
    resolved /= *part;
  }
  if (resolved.native().size() >= PATH_MAX) return std::nullopt;
  // "new/../x" where "new" does not exist yet: once created, "new/.." is the folder
  // it is in, so the rest is resolved again from there (x may be a link).
  if (climbs) return resolve_fully(resolved.lexically_normal());
  return resolved;
}

fs::path resolve_path(const fs::path& path) {
  std::error_code error;
  fs::path resolved = fs::weakly_canonical(path, error);
  if (error) resolved = path.lexically_normal();
  return resolved;
}

FileScope::FileScope(const std::vector<fs::path>& roots) {
  for (const auto& root : roots) add_root(root);
}

void FileScope::add_root(const fs::path& folder) { grant_tree(folder); }

void FileScope::grant_tree(const fs::path& folder) {
  auto resolved = resolve_path(folder);
  std::unique_lock lock(mutex_);
  trees_.push_back(std::move(resolved));
}

void FileScope::grant_file(const fs::path& file) {
  auto resolved = resolve_path(file);
  std::unique_lock lock(mutex_);
  files_.push_back(std::move(resolved));
}

bool FileScope::allows_resolved(const fs::path& resolved) const {
  std::shared_lock lock(mutex_);
  if (std::find(files_.begin(), files_.end(), resolved) != files_.end()) return true;
  return std::any_of(trees_.begin(), trees_.end(), [&](const fs::path& tree) { return is_inside(resolved, tree); });
}

bool FileScope::allows(const fs::path& path) const {
  const auto resolved = resolve_fully(path);
  return resolved && allows_resolved(*resolved);
}

bool FileScope::is_anchor(const fs::path& path) const {
  const auto resolved = resolve_fully(path);
  std::shared_lock lock(mutex_);
  return resolved && std::find(trees_.begin(), trees_.end(), *resolved) != trees_.end();
}

fs::path FileScope::require(const std::string& raw) const {
  const fs::path path(raw);
  if (raw.empty() || !path.is_absolute()) {
    throw bridge::CommandError("The path '" + raw + "' is not an absolute path.");
  }
  const auto resolved = resolve_fully(path);
  if (!resolved) refuse_unresolvable(raw);
  if (!allows_resolved(*resolved)) {
    throw bridge::CommandError("Access to '" + raw +
                               "' is not allowed: it is outside the application's folders and the files you chose.");
  }
  return *resolved;
}

std::string read_resolved_file(const fs::path& resolved, std::size_t max_bytes) {
  const auto failure = [&](int code) {
    return bridge::CommandError("Could not read '" + resolved.string() + "': " + std::strerror(code));
  };
  // Worded as the engine words it, so the application and the command line say the same.
  const auto too_large = [&] {
    return FileTooLarge(engine::file_error("Could not read", resolved, larger_than_limit(max_bytes)).what());
  };
  const FileDescriptor file(open_without_links(resolved));
  if (file.get() < 0) {
    if (errno == ELOOP || errno == EXDEV) {
      throw bridge::CommandError("Could not read '" + resolved.string() + "': a symbolic link appeared on the way.");
    }
    throw failure(errno);
  }
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) throw failure(errno);
  if (S_ISDIR(info.st_mode)) throw bridge::CommandError("'" + resolved.string() + "' is a folder, not a file.");
  if (!S_ISREG(info.st_mode)) throw bridge::CommandError("'" + resolved.string() + "' is not a regular file.");
  if (static_cast<std::uintmax_t>(info.st_size) > max_bytes) throw too_large();
  std::string content;
  content.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[1 << 16];
  // The file may grow while it is read (another program writing it): the limit
  // holds for what is read, not only for the size it had.
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      throw failure(errno);
    }
    if (content.size() + static_cast<std::size_t>(got) > max_bytes) throw too_large();
    content.append(buffer, static_cast<std::size_t>(got));
  }
  return content;
}

fs::path require_printable_page(const AppDirs& dirs, const std::string& raw) {
  const fs::path page = resolve_path(dirs.local_data) / engine::exporting::kPrintPageFileName;
  const auto resolved = fs::path(raw).is_absolute() ? resolve_fully(raw) : std::nullopt;
  // Compared after resolving, so a link named like the page (or leading to it) is refused.
  if (!resolved || *resolved != page) {
    throw bridge::CommandError("'" + raw + "' cannot be opened: only the printable page of an export can be.");
  }
  struct stat info {};
  if (::lstat(page.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    throw bridge::CommandError("'" + raw + "' cannot be opened: the printable page has not been written.");
  }
  return page;
}

}  // namespace vorlith::files
