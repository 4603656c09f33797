#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vorlith::service {

// How much work one password hash costs. The defaults are libsodium's
// interactive limits; tests use the smallest the library accepts.
struct PasswordCost {
  unsigned long long ops;
  std::size_t memory;
  static PasswordCost interactive();
  static PasswordCost minimum();
};

// Argon2id in libsodium's self-describing string form (salt and limits inside).
std::string hash_password(std::string_view password, const PasswordCost& cost);
bool password_matches(const std::string& stored_hash, std::string_view password);

// A fresh token of 256 random bits, URL-safe base64 without padding.
std::string new_token();
// What the storage keeps instead of a token: its BLAKE2b digest in hex. A token
// carries enough randomness that a fast digest cannot be searched backwards.
std::string token_digest(std::string_view token);

}  // namespace vorlith::service
