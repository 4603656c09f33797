/*
 * Test helpers that read writer output back with the real libraries. They cover ZIP entries
 * through libzip, strict XML checks through libxml2, shell commands with captured output, a fresh
 * temporary directory per process, and byte comparison against golden files that an environment
 * switch can rewrite.
 */
#include "engine/export/testing/package_reader.h"

#include <libxml/parser.h>
#include <zip.h>

#include <unistd.h>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vorlith::engine::exporting::testing {

std::vector<Entry> read_zip(const std::string& bytes) {
  zip_error_t error;
  zip_error_init(&error);
  // The buffer source is given flag 0, so it does not take the bytes, and bytes must outlive the
  // archive. Once the archive opens it owns the source and zip_close releases it; if opening
  // fails, the source is freed here.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
  if (!archive) {
    if (source) zip_source_free(source);
    throw std::runtime_error(std::string("not a ZIP archive: ") + zip_error_strerror(&error));
  }
  std::vector<Entry> entries;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    zip_stat_index(archive, i, 0, &stat);
    // The content is pre-sized to the uncompressed size and filled in one read. stored is true
    // when the entry was written without compression.
    Entry entry{stat.name, std::string(stat.size, '\0'), stat.comp_method == ZIP_CM_STORE};
    zip_file_t* file = zip_fopen_index(archive, i, 0);
    if (!file || zip_fread(file, entry.content.data(), stat.size) != static_cast<zip_int64_t>(stat.size)) {
      throw std::runtime_error("cannot read " + entry.name);
    }
    zip_fclose(file);
    entries.push_back(std::move(entry));
  }
  zip_close(archive);
  return entries;
}

namespace {
void collect_error(void* context, const char* format, ...) {
  auto* message = static_cast<std::string*>(context);
  // Later calls leave the first message in place, so the result names the first error; longer
  // messages are cut to 511 characters.
  if (!message->empty()) return;
  va_list args;
  va_start(args, format);
  std::array<char, 512> buffer{};
  std::vsnprintf(buffer.data(), buffer.size(), format, args);
  va_end(args);
  *message = buffer.data();
}
}  // namespace

std::string xml_error(const std::string& text) {
  std::string message;
  // The generic error handler is process-wide, so it points at the local string only for this one
  // parse and is reset straight after.
  xmlSetGenericErrorFunc(&message, collect_error);
  xmlDoc* doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, XML_PARSE_NONET);
  xmlSetGenericErrorFunc(nullptr, nullptr);
  if (!doc) return message.empty() ? "not well-formed" : message;
  xmlFreeDoc(doc);
  return {};
}

int run_command(const std::string& command, std::string& output) {
  // Standard error is redirected into the pipe, so output holds both streams. The result is -1 for
  // a failed popen or for a process that did not exit normally.
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return -1;
  std::array<char, 4096> buffer{};
  output.clear();
  while (std::fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::filesystem::path temp_dir(const std::string& name) {
  // The process id keeps parallel test processes apart, and removing the directory first means
  // each call starts with an empty one.
  auto dir = std::filesystem::temp_directory_path() / ("vorlith-export-" + name + "-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

std::string golden_difference(const std::string& name, const std::string& actual) {
  const std::filesystem::path path = std::filesystem::path(VORLITH_EXPORT_TESTDATA) / "golden" / name;
  const char* update = std::getenv("VORLITH_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << actual;
    return {};
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return "golden file " + path.string() + " is missing (run with VORLITH_UPDATE_GOLDEN=1)";
  std::stringstream expected;
  expected << in.rdbuf();
  const std::string want = expected.str();
  if (want == actual) return {};
  // at stops at the first differing byte, or at the end of the shorter text. Each side then shows
  // up to 120 bytes starting 40 before it, so a difference at byte 100 prints bytes 60 to 179.
  std::size_t at = 0;
  while (at < want.size() && at < actual.size() && want[at] == actual[at]) ++at;
  const auto around = [&](const std::string& s) { return s.substr(at > 40 ? at - 40 : 0, 120); };
  return name + " differs at byte " + std::to_string(at) + "\n  expected: " + around(want) +
         "\n  actual:   " + around(actual);
}

}  // namespace vorlith::engine::exporting::testing
