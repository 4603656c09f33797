#pragma once

#include <string>
#include <string_view>

// Byte encodings the printable pages need (nettle).
namespace vorlith::engine::exporting {

// Standard base64 with padding, as data: URLs and CSP hashes use it.
std::string base64(std::string_view bytes);

// The SHA-256 of `bytes`, base64-encoded: the form of a CSP 'sha256-…' source.
std::string sha256_base64(std::string_view bytes);

}  // namespace vorlith::engine::exporting
