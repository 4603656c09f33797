/*
 * Tests the asset table. A fixture Brotli-compresses chosen contents into one string blob to build
 * a small table, and checks lookup order, decompression, content types and corruption reporting on
 * it. A last test compares the table compiled into the executable with the files in the folders
 * the build embeds.
 */
#include "shell/assets/asset_table.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

namespace vorlith::assets {
namespace {

// A hand-built table so lookup order can be checked against entries chosen to
// collide.
class LookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Listed in sorted order, as find_exact requires. /reports and /reports.html both exist so the
    // exact entry can be seen winning, and the fallback page is present so every lookup resolves.
    for (const auto* path : {"/help.html", "/index.html", "/planner/index.html", "/reports", "/reports.html",
                             kFallbackPage}) {
      add(path, std::string("content of ") + path);
    }
    // Built only after every add: the table keeps pointers into entries_ and blob_, and appending
    // could move their storage.
    table_ = std::make_unique<AssetTable>(entries_, reinterpret_cast<const unsigned char*>(blob_.data()));
  }

  void add(const char* path, const std::string& content) {
    // size starts as the worst-case buffer; BrotliEncoderCompress overwrites it with the bytes
    // written, which become both the entry's compressed size and the slice appended to the blob.
    std::size_t size = BrotliEncoderMaxCompressedSize(content.size());
    std::string packed(size, '\0');
    ASSERT_TRUE(BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, content.size(),
                                      reinterpret_cast<const uint8_t*>(content.data()), &size,
                                      reinterpret_cast<uint8_t*>(packed.data())));
    // offset is the blob's length before this entry's bytes go in, so entries lie back to back in
    // the order they were added.
    entries_.push_back({path, blob_.size(), size, content.size()});
    blob_ += packed.substr(0, size);
  }

  // load is dereferenced without a check, which relies on every request here resolving at least to
  // the fallback page.
  std::string served(const char* request) { return table_->load(request)->path; }

  std::vector<EmbeddedAsset> entries_;
  std::string blob_;
  std::unique_ptr<AssetTable> table_;
};

TEST_F(LookupTest, TriesPathThenHtmlThenIndexThenTheFallbackPage) {
  const std::vector<std::pair<const char*, const char*>> cases{
      {"/reports", "/reports"},              // exact entry wins over the .html one
      {"/help", "/help.html"},               // extensionless page
      {"/planner", "/planner/index.html"},   // folder page
      {"/planner/", "/planner/index.html"},  // trailing slash
      {"/missing/page", kFallbackPage},      // a route without a page: "not available yet"
      {"/clinic", kFallbackPage},
      {"/", "/index.html"},
      {"planner", "/planner/index.html"},  // tolerated without the leading slash
  };
  for (const auto& [request, expected] : cases) EXPECT_EQ(served(request), expected) << request;
}

TEST_F(LookupTest, DecompressesContentWithTypes) {
  const auto page = table_->load("/help");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->content, "content of /help.html");
  EXPECT_EQ(page->content_type, "text/html; charset=utf-8");
  EXPECT_EQ(content_type_for("/assets/app-1a2b.JS"), "text/javascript; charset=utf-8");
  EXPECT_EQ(content_type_for("/dictionaries/en_GB.dic"), "text/plain; charset=utf-8");
  EXPECT_EQ(content_type_for("/fonts/serif.woff2"), "font/woff2");
  EXPECT_EQ(content_type_for("/no.extension/file"), "application/octet-stream");
}

TEST_F(LookupTest, CorruptEntryIsReportedNotServed) {
  // Claiming ten bytes more than the data decodes to makes the decoded count differ from
  // original_size, so content throws instead of returning padded text.
  entries_[0].original_size += 10;
  AssetTable broken(entries_, reinterpret_cast<const unsigned char*>(blob_.data()));
  EXPECT_THROW(broken.content(entries_[0]), std::runtime_error);
}

std::string read_all(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The executable must carry exactly the interface that was last built: every built
// file is embedded with identical bytes, and nothing is embedded that the build no
// longer produces.
TEST(EmbeddedAssets, MatchTheBuiltInterface) {
  namespace fs = std::filesystem;
  // Keyed by in-app path: the file's path relative to its root with a leading slash, so
  // dictionaries/en_GB.dic under a root becomes /dictionaries/en_GB.dic. If two roots hold the
  // same relative path, the later root's file is the one compared.
  std::map<std::string, fs::path> expected;
  // assets/, the built interface and the dictionaries the build copied.
  for (const auto* root : {VORLITH_STATIC_ASSETS_DIR, VORLITH_UI_DIST, VORLITH_DICTIONARY_ROOT}) {
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      if (entry.is_regular_file()) expected["/" + fs::relative(entry.path(), root).generic_string()] = entry.path();
    }
  }
  const auto& table = embedded_assets();
  std::set<std::string> embedded;
  for (const auto& entry : table.entries()) embedded.insert(entry.path);
  std::set<std::string> built;
  for (const auto& [path, source] : expected) built.insert(path);
  // Comparing the two sets catches both built files missing from the executable and embedded
  // entries the build no longer produces.
  EXPECT_EQ(embedded, built);
  for (const auto& [path, source] : expected) {
    const auto* entry = table.find_exact(path);
    ASSERT_NE(entry, nullptr) << path;
    // Byte-for-byte comparison of the decompressed entry with the file on disk, so an entry from
    // an older build fails here.
    EXPECT_EQ(table.content(*entry), read_all(source)) << path << " is stale";
  }
  // Beyond matching the build, these pages and dictionaries must exist, since the fallback lookup
  // and the start page rely on them.
  ASSERT_NE(table.find_exact(kFallbackPage), nullptr);
  ASSERT_NE(table.find_exact("/planner/index.html"), nullptr);
  for (const auto* dictionary : {"/dictionaries/en_GB.aff", "/dictionaries/en_GB.dic", "/dictionaries/en_US.aff",
                                 "/dictionaries/en_US.dic"})
    EXPECT_NE(table.find_exact(dictionary), nullptr) << dictionary;
}

}  // namespace
}  // namespace vorlith::assets
