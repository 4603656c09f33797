#include "engine/common/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/common/error.h"

namespace fs = std::filesystem;

namespace vorlith::files {

namespace {

[[noreturn]] void fail(std::string_view what, const fs::path& path, int error) {
  throw engine::file_error(what, path, error);
}

fs::path folder_of(const fs::path& target) { return target.has_parent_path() ? target.parent_path() : fs::path("."); }

// The file a path finally names, its symbolic links followed (also a dangling
// last link, whose target the save then creates). A loop of links is refused.
fs::path link_target(fs::path path) {
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error))) return path;
    const fs::path next = fs::read_symlink(path, error);
    if (error) fail("Could not follow the link", path, error.value());
    path = next.is_absolute() ? next : folder_of(path) / next;
  }
  fail("Could not follow the link", path, ELOOP);
}

std::string temp_prefix(const fs::path& target) { return "." + target.filename().string() + ".tmp-"; }

// Removes temporaries of this target that no live writer holds (their writer was
// killed before it could rename or remove them).
void remove_abandoned_temporaries(const fs::path& target) {
  const std::string prefix = temp_prefix(target);
  std::error_code error;
  for (fs::directory_iterator it(folder_of(target), error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) continue;
    std::error_code status_error;
    if (!it->is_regular_file(status_error) || it->is_symlink(status_error)) continue;
    const int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(it->path().c_str());
    ::close(fd);
  }
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(const fs::path& target) : target_(link_target(target)) {
  remove_abandoned_temporaries(target_);
  std::string pattern = (folder_of(target_) / (temp_prefix(target_) + "XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  fd_ = ::mkstemp(name.data());
  if (fd_ < 0) fail("Could not create a temporary file beside", target_, errno);
  temp_ = fs::path(name.data());
  // The lock tells a later save that this temporary is still being written; the
  // system drops it when this process ends, however it ends.
  ::flock(fd_, LOCK_EX | LOCK_NB);
  // Keep the permissions of the file being replaced; a new file gets the usual
  // 0666 minus umask rather than mkstemp's private 0600.
  struct stat existing {};
  mode_t mode = 0;
  if (::stat(target_.c_str(), &existing) == 0) {
    mode = existing.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (::fchmod(fd_, mode) != 0) {
    const int error = errno;
    ::close(fd_);
    ::unlink(temp_.c_str());
    fail("Could not set permissions of", temp_, error);
  }
}

AtomicFileWriter::~AtomicFileWriter() {
  if (!committed_) ::unlink(temp_.c_str());
  if (fd_ >= 0) ::close(fd_);
}

void AtomicFileWriter::write(std::string_view data) {
  if (fd_ < 0) throw std::logic_error("AtomicFileWriter used after commit");
  while (!data.empty()) {
    const ssize_t written = ::write(fd_, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      fail("Could not write", temp_, errno);
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
}

void AtomicFileWriter::commit() {
  if (fd_ < 0) throw std::logic_error("AtomicFileWriter committed twice");
  if (::fsync(fd_) != 0) fail("Could not flush", temp_, errno);
  if (::rename(temp_.c_str(), target_.c_str()) != 0) fail("Could not replace", target_, errno);
  committed_ = true;
  // Closed only after the rename, so the lock covers the temporary's whole life.
  const int fd = std::exchange(fd_, -1);
  ::close(fd);
  // Make the rename itself durable; failing here cannot damage either version.
  const int dir = ::open(folder_of(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

void write_file_atomically(const fs::path& target, std::string_view data) {
  AtomicFileWriter writer(target);
  writer.write(data);
  writer.commit();
}

std::string larger_than_limit(std::size_t max_bytes) {
  return "it is larger than " + std::to_string(max_bytes >> 20) + " MB";
}

std::string read_file(const fs::path& path, std::size_t max_bytes, std::size_t spare_capacity) {
  // Non-blocking, so that opening a FIFO does not wait for a writer; the type is
  // checked before a single byte is read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) fail("Could not read", path, errno);
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) fail("Could not read", path, errno);
  if (S_ISDIR(info.st_mode)) fail("Could not read", path, EISDIR);
  if (!S_ISREG(info.st_mode)) throw engine::file_error("Could not read", path, "it is not a regular file");
  const auto size = static_cast<std::size_t>(info.st_size);
  const auto too_large = [&] {
    return engine::file_error("Could not read", path, larger_than_limit(max_bytes));
  };
  if (size > max_bytes) throw too_large();
  std::string content;
  content.reserve(size + spare_capacity);
  content.resize(size);
  std::size_t filled = 0;
  // The file may change size while it is read (a sync tool rewriting it): read
  // until the end as it is now, within the cap.
  for (;;) {
    if (filled == content.size()) {
      if (content.size() >= max_bytes + 1) break;
      content.resize(std::min(max_bytes + 1, std::max<std::size_t>(content.size() * 2, 4096)));
    }
    const ssize_t n = ::read(fd, content.data() + filled, content.size() - filled);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("Could not read", path, errno);
    }
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  if (filled > max_bytes) throw too_large();
  content.resize(filled);
  if (content.capacity() < filled + spare_capacity) content.reserve(filled + spare_capacity);
  return content;
}

}  // namespace vorlith::files
