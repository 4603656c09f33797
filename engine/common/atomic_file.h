#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vorlith::files {

// Replaces a file's content so that a reader sees either the old file or the new
// one, never a mixture: the bytes go to a temporary file in the same folder, which
// is flushed to disk and then renamed over the target by commit(). Until then the
// target is untouched; a writer destroyed without commit() (an exception while the
// content was being produced, a failed write) removes its temporary file. Errors
// are std::runtime_error naming the file.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(std::filesystem::path target);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  void write(std::string_view data);
  void commit();

 private:
  std::filesystem::path target_;
  std::filesystem::path temp_;
  int fd_ = -1;
  bool committed_ = false;
};

// The whole content at once, through AtomicFileWriter.
void write_file_atomically(const std::filesystem::path& target, std::string_view data);

// Throws std::runtime_error naming the file when it cannot be read.
std::string read_file(const std::filesystem::path& path);

}  // namespace vorlith::files
