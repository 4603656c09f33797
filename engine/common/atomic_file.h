#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vorlith::files {

// Replaces the file's content so that a reader sees either the old file or the
// new one, never a mixture: the bytes go to a temporary file in the same folder,
// which is flushed to disk and then renamed over the target. On any failure the
// temporary file is removed, the old file is left untouched, and
// std::runtime_error explains what went wrong, naming the file.
void write_file_atomically(const std::filesystem::path& target, std::string_view data);

// Throws std::runtime_error naming the file when it cannot be read.
std::string read_file(const std::filesystem::path& path);

}  // namespace vorlith::files
