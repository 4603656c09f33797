/*
 * Base64-encodes bytes with nettle's raw encoder, and hashes bytes with SHA-256, then passes the
 * 32-byte digest through that same base64 function.
 */
#include "engine/export/digest.h"

#include <nettle/base64.h>
#include <nettle/sha2.h>

#include <cstdint>

namespace vorlith::engine::exporting {

std::string base64(std::string_view bytes) {
  // The string is sized to the exact encoded length up front, so the encoder writes straight into
  // it.
  std::string out(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
  base64_encode_raw(out.data(), bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
  return out;
}

std::string sha256_base64(std::string_view bytes) {
  sha256_ctx context;
  sha256_init(&context);
  sha256_update(&context, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
  std::uint8_t digest[SHA256_DIGEST_SIZE];
  sha256_digest(&context, SHA256_DIGEST_SIZE, digest);
  return base64(std::string_view(reinterpret_cast<const char*>(digest), SHA256_DIGEST_SIZE));
}

}  // namespace vorlith::engine::exporting
