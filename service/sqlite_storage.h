#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <memory>
#include <mutex>

#include "service/storage.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vorlith::service {

// The schema's steps, in order; a database remembers how many it has taken
// (PRAGMA user_version) and takes the rest when opened.
int latest_schema_version();

// The storage in one SQLite file, in write-ahead-log mode. One connection, used
// by one thread at a time; statements bind every value, none is spliced into SQL.
class SqliteStorage final : public Storage {
 public:
  // Opens or creates the file and brings its schema up to `schema_version`
  // (the latest unless a test asks for an older one). Throws std::runtime_error
  // when the file cannot be opened or was made by a newer service.
  explicit SqliteStorage(const std::filesystem::path& file, int schema_version = latest_schema_version());
  ~SqliteStorage() override;
  SqliteStorage(const SqliteStorage&) = delete;
  SqliteStorage& operator=(const SqliteStorage&) = delete;

  int schema_version();
  std::string journal_mode();

  void in_transaction(const std::function<void()>& work) override;
  std::int64_t add_user(const std::string& email, const std::string& name, const std::string& password_hash,
                        Seconds created_at) override;
  std::optional<User> user_by_email(const std::string& email) override;
  std::optional<User> user_by_id(std::int64_t id) override;
  std::optional<User> session_user(const std::string& digest, Seconds now) override;
  void set_verified(std::int64_t user_id) override;
  void set_name(std::int64_t user_id, const std::string& name) override;
  void set_password_hash(std::int64_t user_id, const std::string& password_hash) override;
  void delete_user(std::int64_t user_id) override;
  void add_token(const StoredToken& token) override;
  std::optional<StoredToken> token(TokenKind kind, const std::string& digest) override;
  void delete_token(const std::string& digest) override;
  void delete_tokens(std::int64_t user_id, TokenKind kind, const std::string& keep) override;
  void add_mail(const OutgoingMail& mail) override;
  std::vector<OutgoingMail> unsent_mail(int limit) override;
  std::vector<OutgoingMail> mail_to(const std::string& recipient, int limit) override;
  void mark_mail_sent(std::int64_t mail_id, Seconds at) override;
  void count_visit(const std::string& path, Seconds at) override;
  std::int64_t visits(const std::string& path) override;

 private:
  class Statement;
  void exec(const char* sql);
  void close();
  void migrate(int target);
  std::vector<OutgoingMail> read_mail(Statement& statement);

  sqlite3* db_ = nullptr;
  // Prepared statements by their text, ready to run again.
  std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
  std::recursive_mutex mutex_;
  int transaction_depth_ = 0;
};

}  // namespace vorlith::service
