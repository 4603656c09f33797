/*
 * Wraps libsodium for three jobs: Argon2id password hashes in libsodium's self-describing string
 * form, random URL-safe tokens, and hex digests of those tokens. Each public function calls
 * ensure_sodium first, so callers need no separate start-up step.
 */
#include "service/crypto.h"

#include <sodium.h>

#include <stdexcept>

namespace vorlith::service {

namespace {

void ensure_sodium() {
  // The function-local static runs sodium_init once per process, even under concurrent first
  // calls; a failing result is kept, so every later call throws as well.
  static const int ready = sodium_init();
  if (ready < 0) throw std::runtime_error("The cryptography library could not start.");
}

}  // namespace

PasswordCost PasswordCost::interactive() {
  return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordCost PasswordCost::minimum() { return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN}; }

std::string hash_password(std::string_view password, const PasswordCost& cost) {
  ensure_sodium();
  // crypto_pwhash_STRBYTES leaves room for the longest string form and its terminator.
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(out, password.data(), password.size(), cost.ops, cost.memory,
                            crypto_pwhash_ALG_ARGON2ID13) != 0) {
    throw std::runtime_error("Out of memory while hashing a password.");
  }
  return out;
}

bool password_matches(const std::string& stored_hash, std::string_view password) {
  ensure_sodium();
  return crypto_pwhash_str_verify(stored_hash.c_str(), password.data(), password.size()) == 0;
}

std::string new_token() {
  ensure_sodium();
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  // The encoded length counts the terminator: 32 bytes give 43 characters plus one.
  char text[sodium_base64_ENCODED_LEN(sizeof bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING)];
  sodium_bin2base64(text, sizeof text, bytes, sizeof bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  // The raw bytes are wiped; only their text form leaves the function.
  sodium_memzero(bytes, sizeof bytes);
  return text;
}

std::string token_digest(std::string_view token) {
  ensure_sodium();
  unsigned char digest[32];
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(token.data()), token.size(), nullptr,
                     0);
  // A 32-byte unkeyed BLAKE2b digest becomes 64 hex characters plus the terminator.
  char hex[sizeof digest * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
  return hex;
}

}  // namespace vorlith::service
