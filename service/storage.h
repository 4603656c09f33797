#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorlith::service {

using Seconds = std::int64_t;  // Unix time

struct User {
  std::int64_t id = 0;
  std::string email;
  std::string name;
  std::string password_hash;
  bool verified = false;
  Seconds created_at = 0;
};

enum class TokenKind { Session, Verification, Reset };

// A token as kept: its digest, never the token itself.
struct StoredToken {
  std::string digest;
  TokenKind kind = TokenKind::Session;
  std::int64_t user_id = 0;
  Seconds expires_at = 0;
};

struct OutgoingMail {
  std::int64_t id = 0;
  std::optional<std::int64_t> user_id;
  std::string recipient;
  std::string kind;  // "verification" or "reset"
  std::string subject;
  std::string body;
  std::string link;
  Seconds created_at = 0;
};

// Where the service keeps its data. Every write runs in a transaction; work that
// makes several writes runs them in one with in_transaction, so it takes effect
// whole or not at all.
class Storage {
 public:
  virtual ~Storage() = default;

  virtual void in_transaction(const std::function<void()>& work) = 0;

  // Throws EmailTaken when an account already uses the address (any case).
  virtual std::int64_t add_user(const std::string& email, const std::string& name, const std::string& password_hash,
                                Seconds created_at) = 0;
  virtual std::optional<User> user_by_email(const std::string& email) = 0;
  virtual std::optional<User> user_by_id(std::int64_t id) = 0;
  // The account a session token (by digest) still open at `now` belongs to, in
  // one lookup: every signed-in call asks it.
  virtual std::optional<User> session_user(const std::string& digest, Seconds now) = 0;
  virtual void set_verified(std::int64_t user_id) = 0;
  virtual void set_name(std::int64_t user_id, const std::string& name) = 0;
  virtual void set_password_hash(std::int64_t user_id, const std::string& password_hash) = 0;
  // Removes the account with its tokens and its mail.
  virtual void delete_user(std::int64_t user_id) = 0;

  virtual void add_token(const StoredToken& token) = 0;
  virtual std::optional<StoredToken> token(TokenKind kind, const std::string& digest) = 0;
  virtual void delete_token(const std::string& digest) = 0;
  // Every token of that kind of the user, except the one with `keep` as digest.
  virtual void delete_tokens(std::int64_t user_id, TokenKind kind, const std::string& keep = {}) = 0;

  virtual void add_mail(const OutgoingMail& mail) = 0;
  virtual std::vector<OutgoingMail> unsent_mail(int limit) = 0;
  virtual std::vector<OutgoingMail> mail_to(const std::string& recipient, int limit) = 0;
  virtual void mark_mail_sent(std::int64_t mail_id, Seconds at) = 0;

  virtual void count_visit(const std::string& path, Seconds at) = 0;
  virtual std::int64_t visits(const std::string& path) = 0;
};

class EmailTaken : public std::exception {
 public:
  const char* what() const noexcept override { return "email taken"; }
};

}  // namespace vorlith::service
