#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vorlith::assets {

// What the table answers a path with that has no page of its own: the interface's
// "not available yet" page, which names the route and leads back.
inline constexpr const char* kFallbackPage = "/unavailable/index.html";

// One file of the web interface as the build embedded it: Brotli-compressed bytes
// inside one shared blob.
struct EmbeddedAsset {
  const char* path;  // in-app path, always starting with '/'
  std::size_t offset;
  std::size_t compressed_size;
  std::size_t original_size;
};

struct ResolvedAsset {
  std::string path;  // the entry that answered, which may differ from the request
  std::string content;
  std::string content_type;
};

// Read-only view over the embedded files. Lookups never allocate entries, so the
// table is safe to share between the scheme handler and anything else.
class AssetTable {
 public:
  AssetTable(std::span<const EmbeddedAsset> entries, const unsigned char* blob);

  // The entry for a request path, tried as given, with ".html", with "/index.html",
  // and finally the fallback page; nullptr only when even that is missing.
  const EmbeddedAsset* resolve(std::string_view request_path) const;
  const EmbeddedAsset* find_exact(std::string_view path) const;

  // Decompresses an entry; throws std::runtime_error on a corrupt entry.
  std::string content(const EmbeddedAsset& entry) const;
  std::optional<ResolvedAsset> load(std::string_view request_path) const;

  std::span<const EmbeddedAsset> entries() const { return entries_; }

 private:
  std::span<const EmbeddedAsset> entries_;  // sorted by path at build time
  const unsigned char* blob_;
};

// The table compiled into this executable.
const AssetTable& embedded_assets();

std::string content_type_for(std::string_view path);

}  // namespace vorlith::assets
