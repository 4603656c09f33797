/*
 * Builds a ZIP archive in memory with libzip and returns its bytes. zip_package opens an archive
 * on an empty buffer source and adds each part as a source over the part's own content, setting
 * its compression and time. Closing the archive writes it into the buffer, and read_source copies
 * the bytes out. An extra reference keeps the buffer alive past zip_close; each libzip failure
 * becomes std::runtime_error.
 */
#include "engine/export/package.h"

#include <zip.h>

#include <memory>
#include <stdexcept>

namespace vorlith::engine::exporting {

namespace {

// The message is built before zip_error_fini releases the error, so the caller must not use that
// error afterwards.
std::runtime_error zip_failure(const char* what, zip_error_t* error) {
  std::string message = std::string("Could not build the archive (") + what + ": " + zip_error_strerror(error) + ")";
  zip_error_fini(error);
  return std::runtime_error(message);
}

struct SourceFree {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};

// Reads the finished archive out of its in-memory source.
std::string read_source(zip_source_t* source) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  // The stat size is the full archive length; a short read throws rather than returning truncated
  // bytes.
  if (zip_source_stat(source, &stat) < 0 || zip_source_open(source) < 0) {
    throw zip_failure("reading back", zip_source_error(source));
  }
  std::string bytes(stat.size, '\0');
  const zip_int64_t read = zip_source_read(source, bytes.data(), bytes.size());
  zip_source_close(source);
  if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size)
    throw std::runtime_error("Could not build the archive.");
  return bytes;
}

}  // namespace

std::string zip_package(const Package& parts, std::time_t modified) {
  zip_error_t error;
  zip_error_init(&error);
  std::unique_ptr<zip_source_t, SourceFree> buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
  if (!buffer) throw zip_failure("buffer", &error);
  zip_source_keep(buffer.get());  // the archive releases its reference on close; ours stays for reading
  zip_t* archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error);
  if (!archive) {
    zip_source_free(buffer.get());  // the reference zip_open_from_source did not take
    throw zip_failure("open", &error);
  }
  for (const auto& part : parts) {
    // The part's bytes outlive the archive (they belong to `parts`), so no copy.
    zip_source_t* source = zip_source_buffer(archive, part.content.data(), part.content.size(), 0);
    const zip_int64_t index =
        source ? zip_file_add(archive, part.name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
    if (index < 0) {
      if (source) zip_source_free(source);
      // The archive's error is copied first because zip_discard frees the archive that owns it.
      zip_error_t copy;
      zip_error_init(&copy);
      zip_error_set(&copy, zip_error_code_zip(zip_get_error(archive)), zip_error_code_system(zip_get_error(archive)));
      zip_discard(archive);
      throw zip_failure(part.name.c_str(), &copy);
    }
    // Stored parts get level 0, and every other part is deflated at level 1.
    zip_set_file_compression(archive, index, part.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, part.stored ? 0 : 1);
    zip_file_set_mtime(archive, index, modified, 0);
  }
  if (zip_close(archive) < 0) {
    zip_error_t copy;
    zip_error_init(&copy);
    zip_error_set(&copy, zip_error_code_zip(zip_get_error(archive)), zip_error_code_system(zip_get_error(archive)));
    zip_discard(archive);
    throw zip_failure("close", &copy);
  }
  return read_source(buffer.get());
}

}  // namespace vorlith::engine::exporting
