/*
 * Checks the crypto helpers with the library's smallest password cost so that hashing stays quick.
 * Hashes carry the argon2id prefix and a fresh salt, verification rejects a one-letter change and
 * a non-hash, and tokens are 43 URL-safe characters whose digests are stable 64-character hex.
 */
#include "service/crypto.h"

#include <gtest/gtest.h>

#include <set>

namespace vorlith::service {
namespace {

TEST(Crypto, PasswordsHashWithArgon2idAndASaltEachTime) {
  const auto cost = PasswordCost::minimum();
  const auto first = hash_password("correct horse battery", cost);
  const auto second = hash_password("correct horse battery", cost);
  EXPECT_EQ(first.rfind("$argon2id$", 0), 0u);
  // The same password gives different strings because each hash draws its own salt.
  EXPECT_NE(first, second);
  EXPECT_TRUE(password_matches(first, "correct horse battery"));
  EXPECT_FALSE(password_matches(first, "correct horse batterY"));
  EXPECT_FALSE(password_matches("not a hash", "correct horse battery"));
  EXPECT_EQ(PasswordCost::interactive().memory, 64u * 1024 * 1024) << "memory-hard by default";
}

TEST(Crypto, TokensAreLongRandomAndKeptAsDigests) {
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    const auto token = new_token();
    EXPECT_EQ(token.size(), 43u);  // 256 bits in URL-safe base64
    EXPECT_EQ(token.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);
    // insert reports false on a repeat, so any duplicate among the 100 tokens fails the test.
    EXPECT_TRUE(seen.insert(token).second);
  }
  EXPECT_EQ(token_digest("abc"), token_digest("abc"));
  EXPECT_NE(token_digest("abc"), token_digest("abd"));
  EXPECT_EQ(token_digest("abc").size(), 64u);
}

}  // namespace
}  // namespace vorlith::service
