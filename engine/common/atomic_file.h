#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace vorlith::files {

// Replaces a file's content so that a reader sees either the old file or the new
// one, never a mixture: the bytes go to a temporary file ".NAME.tmp-XXXXXX" in the
// same folder, which is flushed to disk and then renamed over the target by
// commit(). Until then the target is untouched; a writer destroyed without
// commit() (an exception while the content was being produced, a failed write)
// removes its temporary file.
//
// A target that is a symbolic link is written through: the link stays and the
// file it leads to gets the new content. Temporaries of the same target left by a
// save that was killed are removed when the next save starts (a live writer
// holds a lock on its own, so only abandoned ones go; they never hold the only
// copy of anything, since the target is replaced only by a completed rename).
//
// Errors are engine::EngineError (FileAccess) naming the file.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(const std::filesystem::path& target);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  void write(std::string_view data);
  void commit();

  // The file that is replaced: the target with its links followed.
  const std::filesystem::path& destination() const { return target_; }

 private:
  std::filesystem::path target_;
  std::filesystem::path temp_;
  int fd_ = -1;
  bool committed_ = false;
};

// The whole content at once, through AtomicFileWriter.
void write_file_atomically(const std::filesystem::path& target, std::string_view data);

// Files the engine reads are at most this large unless a caller says otherwise.
inline constexpr std::size_t kMaxInputBytes = std::size_t{1} << 30;

// Why a file over a size limit is refused ("it is larger than 1024 MB"); every
// reader of outside files says it the same way.
std::string larger_than_limit(std::size_t max_bytes);

// The content of a regular file, copied into memory (never mapped: a file that
// another program rewrites meanwhile gives old or new bytes, not a crash).
// Anything that is not a regular file (a folder, a FIFO, a device such as
// /dev/zero) and a file larger than max_bytes are refused without being read.
// `spare_capacity` bytes are reserved past the end, for parsers that read ahead.
// Throws engine::EngineError (FileAccess) naming the file and the cause.
std::string read_file(const std::filesystem::path& path, std::size_t max_bytes = kMaxInputBytes,
                      std::size_t spare_capacity = 0);

}  // namespace vorlith::files
