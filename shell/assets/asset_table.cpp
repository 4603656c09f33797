/*
 * Looks up and decompresses the web interface files embedded in the executable. Entries are sorted
 * by path, so find_exact binary-searches them, and resolve layers the page fallbacks on top.
 * content Brotli-decodes an entry's slice of the shared blob, and load combines the two with a
 * content type chosen from the entry's extension.
 */
#include "shell/assets/asset_table.h"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

namespace vorlith::assets {

AssetTable::AssetTable(std::span<const EmbeddedAsset> entries, const unsigned char* blob)
    : entries_(entries), blob_(blob) {}

const EmbeddedAsset* AssetTable::find_exact(std::string_view path) const {
  // lower_bound needs entries_ sorted in the same byte order as string_view comparison; out of
  // order, present entries could be missed.
  auto it = std::lower_bound(entries_.begin(), entries_.end(), path,
                             [](const EmbeddedAsset& e, std::string_view p) { return std::string_view(e.path) < p; });
  if (it == entries_.end() || std::string_view(it->path) != path) return nullptr;
  return &*it;
}

const EmbeddedAsset* AssetTable::resolve(std::string_view request_path) const {
  std::string path(request_path);
  // A request without a leading slash gets one, so "planner" is tried as "/planner" and an empty
  // request as "/".
  if (path.empty() || path.front() != '/') path.insert(path.begin(), '/');
  if (const auto* hit = find_exact(path)) return hit;
  if (const auto* hit = find_exact(path + ".html")) return hit;
  // path holds at least the slash here. "/planner/" and "/planner" both lead to
  // "/planner/index.html", and "/" to "/index.html".
  const std::string index = path.back() == '/' ? path + "index.html" : path + "/index.html";
  if (const auto* hit = find_exact(index)) return hit;
  return find_exact(kFallbackPage);
}

std::string AssetTable::content(const EmbeddedAsset& entry) const {
  // The output is sized to the recorded original size. A decode that succeeds but yields a
  // different count is also reported as corrupt, so a wrong size never produces truncated or
  // padded content.
  std::string out(entry.original_size, '\0');
  std::size_t decoded = out.size();
  const auto result = BrotliDecoderDecompress(entry.compressed_size, blob_ + entry.offset, &decoded,
                                              reinterpret_cast<uint8_t*>(out.data()));
  if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded != entry.original_size) {
    throw std::runtime_error(std::string("Embedded asset is corrupt: ") + entry.path);
  }
  return out;
}

std::optional<ResolvedAsset> AssetTable::load(std::string_view request_path) const {
  const auto* entry = resolve(request_path);
  if (entry == nullptr) return std::nullopt;
  // path is the entry that answered, so a request for /help reports /help.html.
  return ResolvedAsset{entry->path, content(*entry), content_type_for(entry->path)};
}

std::string content_type_for(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 20> kTypes{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".map", "application/json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".webp", "image/webp"},
      {".gif", "image/gif"},
      {".ico", "image/x-icon"},
      {".woff", "font/woff"},
      {".woff2", "font/woff2"},
      {".ttf", "font/ttf"},
      {".otf", "font/otf"},
      {".txt", "text/plain; charset=utf-8"},
      {".dic", "text/plain; charset=utf-8"},
      {".aff", "text/plain; charset=utf-8"},
  }};
  const auto dot = path.rfind('.');
  const auto slash = path.rfind('/');
  // The dot must come after the last slash, so "/no.extension/file" has no extension. The
  // extension is lowercased first, so ".JS" maps like ".js".
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
    std::string ext(path.substr(dot));
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& [suffix, type] : kTypes) {
      if (ext == suffix) return std::string(type);
    }
  }
  return "application/octet-stream";
}

}  // namespace vorlith::assets
