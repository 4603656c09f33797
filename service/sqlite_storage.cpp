/*
 * Keeps the service's accounts, tokens, outgoing mail and visit counts in one SQLite file behind
 * the Storage interface. Opening the file applies the numbered schema steps it has not yet taken,
 * each in its own transaction. Every query goes through Statement, which borrows a prepared
 * statement from statements_ by its SQL text and hands it back, reset, when it goes out of scope.
 * Reads lock the recursive mutex_ directly. Writes run inside in_transaction, which holds the same
 * mutex and folds nested calls into the outermost BEGIN IMMEDIATE … COMMIT, so a failure anywhere
 * rolls all of it back.
 */
#include "service/sqlite_storage.h"

#include <sqlite3.h>

#include <array>
#include <stdexcept>
#include <string>
#include <variant>

namespace vorlith::service {

namespace {

// Each entry is one numbered step of the schema (entry 0 is version 1). Steps are
// never edited once released: a change is a new step at the end.
constexpr std::array kMigrations = {
    // 1: accounts and their tokens (kept as digests only)
    R"sql(
CREATE TABLE users (
  id INTEGER PRIMARY KEY,
  email TEXT NOT NULL UNIQUE COLLATE NOCASE,
  name TEXT NOT NULL DEFAULT '',
  password_hash TEXT NOT NULL,
  verified INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL
);
CREATE TABLE tokens (
  digest TEXT PRIMARY KEY,
  kind TEXT NOT NULL,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  expires_at INTEGER NOT NULL
);
CREATE INDEX tokens_by_user ON tokens(user_id, kind);
)sql",
    // 2: the outbox of messages to send
    R"sql(
CREATE TABLE outbox (
  id INTEGER PRIMARY KEY,
  user_id INTEGER REFERENCES users(id) ON DELETE CASCADE,
  recipient TEXT NOT NULL,
  kind TEXT NOT NULL,
  subject TEXT NOT NULL,
  body TEXT NOT NULL,
  link TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  sent_at INTEGER
);
CREATE INDEX outbox_unsent ON outbox(sent_at);
CREATE INDEX outbox_by_recipient ON outbox(recipient COLLATE NOCASE);
)sql",
    // 3: visit counts by page path
    R"sql(
CREATE TABLE visits (
  path TEXT PRIMARY KEY,
  count INTEGER NOT NULL,
  last_at INTEGER NOT NULL
);
)sql",
};

// Gives the text stored in the tokens.kind column. The return after the switch covers a value
// outside the three named kinds.
const char* kind_name(TokenKind kind) {
  switch (kind) {
    case TokenKind::Session:
      return "session";
    case TokenKind::Verification:
      return "verification";
    case TokenKind::Reset:
      return "reset";
  }
  return "session";
}

}  // namespace

// Equals the number of steps in kMigrations, so adding a step raises the latest version by one.
int latest_schema_version() { return static_cast<int>(kMigrations.size()); }

// One prepared statement; values are bound by position, never spliced. Each
// text is prepared once and kept by the storage: the sign-in check runs for
// every page and every call, and preparing costs more than the lookup itself.
class SqliteStorage::Statement {
 public:
  using Value = std::variant<std::int64_t, std::string, std::nullptr_t>;

  // Reuses a cached statement for the same text when there is one; otherwise it prepares a new one
  // with SQLITE_PREPARE_PERSISTENT, since it is meant to be kept.
  Statement(SqliteStorage& storage, const char* sql) : storage_(storage), db_(storage.db_), sql_(sql) {
    // Taken out of the cache while in use, so a statement used again while
    // this one is still open gets its own.
    const auto cached = storage_.statements_.find(sql_);
    if (cached != storage_.statements_.end()) {
      statement_ = cached->second;
      // While this object holds the statement, a second Statement on the same text prepares its
      // own rather than sharing one that is mid-step.
      storage_.statements_.erase(cached);
    } else if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr) != SQLITE_OK) {
      fail("prepare");
    }
  }
  // The statement is reset and its bindings cleared, so the next user starts with no pending rows
  // and no leftover values. If another copy was already returned under the same text, try_emplace
  // fails and this one is finalized instead of leaking.
  ~Statement() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    if (!storage_.statements_.try_emplace(std::move(sql_), statement_).second) sqlite3_finalize(statement_);
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Binds the values to the ? marks in order, starting at 1. SQLITE_TRANSIENT makes SQLite copy
  // each text, so the caller's temporary strings may go before the statement runs.
  Statement& bind(std::initializer_list<Value> values) {
    int index = 1;
    for (const auto& value : values) {
      int rc = SQLITE_OK;
      if (const auto* number = std::get_if<std::int64_t>(&value)) {
        rc = sqlite3_bind_int64(statement_, index, *number);
      } else if (const auto* text = std::get_if<std::string>(&value)) {
        rc = sqlite3_bind_text(statement_, index, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
      } else {
        rc = sqlite3_bind_null(statement_, index);
      }
      if (rc != SQLITE_OK) fail("bind");
      ++index;
    }
    return *this;
  }

  // True while a row is there to read.
  bool step() {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    if (rc == SQLITE_CONSTRAINT) throw Constraint();
    fail("step");
  }
  // Steps until SQLITE_DONE and discards any rows, for statements run only for their effect.
  void run() {
    while (step()) {
    }
  }

  std::int64_t integer(int column) { return sqlite3_column_int64(statement_, column); }
  bool is_null(int column) { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
  // A NULL column gives an empty string. The length comes from sqlite3_column_bytes after the text
  // is fetched, so the copy is not cut at a zero byte.
  std::string text(int column) {
    const auto* data = sqlite3_column_text(statement_, column);
    return data == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(data),
                                                         static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
  }

  struct Constraint {};

 private:
  // Throws std::runtime_error with SQLite's current message for the connection.
  [[noreturn]] void fail(const char* what) {
    // SQLite's message names the statement's problem, never a bound value.
    throw std::runtime_error(std::string("Storage failed (") + what + "): " + sqlite3_errmsg(db_));
  }

  // The storage is kept so the destructor can return the statement to its cache; sql_ is the cache
  // key.
  SqliteStorage& storage_;
  sqlite3* db_;
  std::string sql_;
  sqlite3_stmt* statement_ = nullptr;
};

// SQLITE_OPEN_NOMUTEX turns off SQLite's own locking on this connection, so callers of the shared
// connection are kept apart by mutex_.
SqliteStorage::SqliteStorage(const std::filesystem::path& file, int schema_version) {
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    // If the open failed to allocate a connection, db_ is null and there is no connection to ask
    // for a message.
    const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw std::runtime_error("Could not open the service's database " + file.string() + ": " + message);
  }
  try {
    // Another connection holding the file's lock is waited on for up to 5000 ms before a call
    // reports busy.
    sqlite3_busy_timeout(db_, 5000);
    // Foreign keys are off by default for each SQLite connection; without this, deleting a user
    // would not cascade to its tokens and outbox rows.
    exec("PRAGMA foreign_keys = ON");
    {
      Statement wal(*this, "PRAGMA journal_mode = WAL");
      wal.run();
    }
    exec("PRAGMA synchronous = NORMAL");
    migrate(schema_version);
  } catch (...) {
    close();
    throw;
  }
}

SqliteStorage::~SqliteStorage() { close(); }

void SqliteStorage::close() {
  // Every cached statement is finalized first, because SQLite will not close a connection that
  // still has unfinalized statements.
  for (const auto& [sql, statement] : statements_) sqlite3_finalize(statement);
  statements_.clear();
  sqlite3_close(db_);
}

// Runs fixed SQL with no bound values. sqlite3_exec accepts several statements in one text, which
// each migration step needs.
void SqliteStorage::exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error != nullptr ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error("Storage failed: " + message);
  }
}

// user_version is 0 in a file that has not been migrated yet.
int SqliteStorage::schema_version() {
  const std::lock_guard lock(mutex_);
  Statement statement(*this, "PRAGMA user_version");
  statement.step();
  return static_cast<int>(statement.integer(0));
}

std::string SqliteStorage::journal_mode() {
  const std::lock_guard lock(mutex_);
  Statement statement(*this, "PRAGMA journal_mode");
  statement.step();
  return statement.text(0);
}

// For a new file, current is 0 and a target of 3 applies entries 0, 1 and 2, setting the version
// to 1, 2 and 3. A target at or below current applies nothing.
void SqliteStorage::migrate(int target) {
  const int current = schema_version();
  if (current > latest_schema_version()) {
    throw std::runtime_error("The service's database was made by a newer version (schema " + std::to_string(current) +
                             "); this version knows schema " + std::to_string(latest_schema_version()) + ".");
  }
  for (int version = current + 1; version <= target; ++version) {
    // Each step and its version number change together or not at all.
    in_transaction([&] {
      exec(kMigrations[static_cast<std::size_t>(version - 1)]);
      exec(("PRAGMA user_version = " + std::to_string(version)).c_str());
    });
  }
}

// Only the outermost call begins and commits. A nested call just runs its work and rethrows, so
// the outermost call rolls back everything. BEGIN IMMEDIATE takes the write lock at the start, and
// the recursive mutex stays held for the whole transaction so work may call other locking methods.
void SqliteStorage::in_transaction(const std::function<void()>& work) {
  const std::lock_guard lock(mutex_);
  if (transaction_depth_ > 0) {
    ++transaction_depth_;
    try {
      work();
    } catch (...) {
      --transaction_depth_;
      throw;
    }
    --transaction_depth_;
    return;
  }
  exec("BEGIN IMMEDIATE");
  transaction_depth_ = 1;
  try {
    work();
    exec("COMMIT");
  } catch (...) {
    transaction_depth_ = 0;
    // A rollback failure is ignored so that the original exception is the one rethrown.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
  transaction_depth_ = 0;
}

// The email column is UNIQUE COLLATE NOCASE, so an address differing only by letter case also
// throws EmailTaken. The row id is read inside the locked transaction, so it belongs to this
// insert.
std::int64_t SqliteStorage::add_user(const std::string& email, const std::string& name,
                                     const std::string& password_hash, Seconds created_at) {
  std::int64_t id = 0;
  in_transaction([&] {
    Statement statement(*this, "INSERT INTO users (email, name, password_hash, created_at) VALUES (?, ?, ?, ?)");
    try {
      statement.bind({email, name, password_hash, created_at}).run();
    } catch (const Statement::Constraint&) {
      throw EmailTaken();
    }
    id = sqlite3_last_insert_rowid(db_);
  });
  return id;
}

namespace {
// The column order matches the User fields built from positions 0 to 5 in the lookups below.
constexpr const char* kUserColumns = "SELECT id, email, name, password_hash, verified, created_at FROM users ";
}

// The comparison uses the column's NOCASE collation, so the lookup ignores ASCII letter case. No
// match returns nullopt.
std::optional<User> SqliteStorage::user_by_email(const std::string& email) {
  const std::lock_guard lock(mutex_);
  Statement statement(*this, (std::string(kUserColumns) + "WHERE email = ?").c_str());
  statement.bind({email});
  if (!statement.step()) return std::nullopt;
  return User{statement.integer(0), statement.text(1), statement.text(2), statement.text(3), statement.integer(4) != 0,
              statement.integer(5)};
}

std::optional<User> SqliteStorage::user_by_id(std::int64_t id) {
  const std::lock_guard lock(mutex_);
  Statement statement(*this, (std::string(kUserColumns) + "WHERE id = ?").c_str());
  statement.bind({id});
  if (!statement.step()) return std::nullopt;
  return User{statement.integer(0), statement.text(1), statement.text(2), statement.text(3), statement.integer(4) != 0,
              statement.integer(5)};
}

// One statement, so one read transaction: on this storage each costs two file
// locks, more than the lookup itself.
std::optional<User> SqliteStorage::session_user(const std::string& digest, Seconds now) {
  const std::lock_guard lock(mutex_);
  // A token whose expires_at equals now is already treated as expired. A digest of another kind
  // never signs anyone in.
  Statement statement(*this,
                      "SELECT users.id, email, name, password_hash, verified, created_at FROM tokens JOIN users ON "
                      "users.id = tokens.user_id WHERE digest = ? AND kind = ? AND expires_at > ?");
  statement.bind({digest, std::string(kind_name(TokenKind::Session)), now});
  if (!statement.step()) return std::nullopt;
  return User{statement.integer(0), statement.text(1), statement.text(2), statement.text(3), statement.integer(4) != 0,
              statement.integer(5)};
}

void SqliteStorage::set_verified(std::int64_t user_id) {
  in_transaction([&] { Statement(*this, "UPDATE users SET verified = 1 WHERE id = ?").bind({user_id}).run(); });
}

void SqliteStorage::set_name(std::int64_t user_id, const std::string& name) {
  in_transaction([&] { Statement(*this, "UPDATE users SET name = ? WHERE id = ?").bind({name, user_id}).run(); });
}

void SqliteStorage::set_password_hash(std::int64_t user_id, const std::string& password_hash) {
  in_transaction(
      [&] { Statement(*this, "UPDATE users SET password_hash = ? WHERE id = ?").bind({password_hash, user_id}).run(); });
}

void SqliteStorage::delete_user(std::int64_t user_id) {
  // Tokens and mail go with the account (foreign keys cascade).
  in_transaction([&] { Statement(*this, "DELETE FROM users WHERE id = ?").bind({user_id}).run(); });
}

// digest is the primary key, so a repeated digest throws Statement::Constraint out of this call.
void SqliteStorage::add_token(const StoredToken& token) {
  in_transaction([&] {
    Statement(*this, "INSERT INTO tokens (digest, kind, user_id, expires_at) VALUES (?, ?, ?, ?)")
        .bind({token.digest, std::string(kind_name(token.kind)), token.user_id, token.expires_at})
        .run();
  });
}

// Unlike session_user, this lookup does not test expiry; it returns expires_at with the token.
std::optional<StoredToken> SqliteStorage::token(TokenKind kind, const std::string& digest) {
  const std::lock_guard lock(mutex_);
  Statement statement(*this, "SELECT user_id, expires_at FROM tokens WHERE digest = ? AND kind = ?");
  statement.bind({digest, std::string(kind_name(kind))});
  if (!statement.step()) return std::nullopt;
  return StoredToken{digest, kind, statement.integer(0), statement.integer(1)};
}

void SqliteStorage::delete_token(const std::string& digest) {
  in_transaction([&] { Statement(*this, "DELETE FROM tokens WHERE digest = ?").bind({digest}).run(); });
}

// Removes every token of this kind for the user except the one with the digest keep. If keep
// matches none of them, all are removed.
void SqliteStorage::delete_tokens(std::int64_t user_id, TokenKind kind, const std::string& keep) {
  in_transaction([&] {
    Statement(*this, "DELETE FROM tokens WHERE user_id = ? AND kind = ? AND digest <> ?")
        .bind({user_id, std::string(kind_name(kind)), keep})
        .run();
  });
}

// An account-less message stores NULL in user_id.
void SqliteStorage::add_mail(const OutgoingMail& mail) {
  in_transaction([&] {
    Statement(*this,
              "INSERT INTO outbox (user_id, recipient, kind, subject, body, link, created_at) VALUES (?, ?, ?, ?, ?, ?, ?)")
        .bind({mail.user_id ? Statement::Value(*mail.user_id) : Statement::Value(nullptr), mail.recipient, mail.kind,
               mail.subject, mail.body, mail.link, mail.created_at})
        .run();
  });
}

// The callers' SELECTs must list columns in this order. A NULL user_id leaves item.user_id empty,
// and sent_at is not read.
std::vector<OutgoingMail> SqliteStorage::read_mail(Statement& statement) {
  std::vector<OutgoingMail> mail;
  while (statement.step()) {
    OutgoingMail item;
    item.id = statement.integer(0);
    if (!statement.is_null(1)) item.user_id = statement.integer(1);
    item.recipient = statement.text(2);
    item.kind = statement.text(3);
    item.subject = statement.text(4);
    item.body = statement.text(5);
    item.link = statement.text(6);
    item.created_at = statement.integer(7);
    mail.push_back(std::move(item));
  }
  return mail;
}

// Oldest first by id, at most limit rows, and only rows not yet marked sent.
std::vector<OutgoingMail> SqliteStorage::unsent_mail(int limit) {
  const std::lock_guard lock(mutex_);
  Statement statement(*this,
                      "SELECT id, user_id, recipient, kind, subject, body, link, created_at FROM outbox "
                      "WHERE sent_at IS NULL ORDER BY id LIMIT ?");
  statement.bind({std::int64_t{limit}});
  return read_mail(statement);
}

// Newest first, with the recipient matched without regard to letter case, whether or not the mail
// was sent.
std::vector<OutgoingMail> SqliteStorage::mail_to(const std::string& recipient, int limit) {
  const std::lock_guard lock(mutex_);
  Statement statement(*this,
                      "SELECT id, user_id, recipient, kind, subject, body, link, created_at FROM outbox "
                      "WHERE recipient = ? COLLATE NOCASE ORDER BY id DESC LIMIT ?");
  statement.bind({recipient, std::int64_t{limit}});
  return read_mail(statement);
}

void SqliteStorage::mark_mail_sent(std::int64_t mail_id, Seconds at) {
  in_transaction([&] { Statement(*this, "UPDATE outbox SET sent_at = ? WHERE id = ?").bind({at, mail_id}).run(); });
}

// The first visit inserts a count of 1. Each later one adds one and moves last_at to this visit's
// time.
void SqliteStorage::count_visit(const std::string& path, Seconds at) {
  in_transaction([&] {
    Statement(*this,
              "INSERT INTO visits (path, count, last_at) VALUES (?, 1, ?) "
              "ON CONFLICT(path) DO UPDATE SET count = count + 1, last_at = excluded.last_at")
        .bind({path, at})
        .run();
  });
}

// A path never counted gives 0.
std::int64_t SqliteStorage::visits(const std::string& path) {
  const std::lock_guard lock(mutex_);
  Statement statement(*this, "SELECT count FROM visits WHERE path = ?");
  statement.bind({path});
  return statement.step() ? statement.integer(0) : 0;
}

}  // namespace vorlith::service
