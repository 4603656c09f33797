/*
 * Checks SqliteStorage against real files in a temporary folder. It covers four things: opening an
 * older schema migrates it and keeps its rows, a file marked newer is refused, a failed
 * in_transaction rolls back every write, and deleting a user takes its tokens and mail. Each test
 * builds its own store.
 */
#include "service/sqlite_storage.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "service/testing.h"

namespace vorlith::service {
namespace {

TEST(SqliteStorage, MigratesAnOlderFileKeepingItsAccounts) {
  testing::TempFolder folder;
  const auto file = folder.path() / "service.sqlite";
  {
    // The second argument pins schema version 1, so the next open has an older file to migrate.
    SqliteStorage first(file, 1);
    EXPECT_EQ(first.schema_version(), 1);
    first.add_user("ann@example.com", "Ann", "$argon2id$x", 100);
  }
  // Opened without a version, so the file is brought up to latest_schema_version; the inner scope
  // has already closed the first connection.
  SqliteStorage upgraded(file);
  EXPECT_EQ(upgraded.schema_version(), latest_schema_version());
  EXPECT_EQ(upgraded.journal_mode(), "wal");
  // The upper-case address still finds the row, so email lookup ignores case after the migration
  // too.
  const auto ann = upgraded.user_by_email("ANN@example.com");
  ASSERT_TRUE(ann);
  EXPECT_EQ(ann->name, "Ann");
  upgraded.add_mail({0, ann->id, ann->email, "reset", "s", "b", "l", 5});
  upgraded.count_visit("/planner", 6);
  EXPECT_EQ(upgraded.unsent_mail(10).size(), 1u);
}

TEST(SqliteStorage, RefusesAFileFromANewerVersion) {
  testing::TempFolder folder;
  const auto file = folder.path() / "service.sqlite";
  {
    SqliteStorage storage(file);
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // Setting user_version one past the latest marks the file as coming from a newer schema.
  sqlite3_exec(db, ("PRAGMA user_version = " + std::to_string(latest_schema_version() + 1)).c_str(), nullptr, nullptr,
               nullptr);
  sqlite3_close(db);
  EXPECT_THROW(SqliteStorage{file}, std::runtime_error);
}

TEST(SqliteStorage, AFailedTransactionLeavesNothingBehind) {
  testing::TempFolder folder;
  SqliteStorage storage(folder.path() / "service.sqlite");
  // The second address differs only in case, so it throws EmailTaken, and the first insert must be
  // undone with it.
  EXPECT_THROW(storage.in_transaction([&] {
    storage.add_user("ann@example.com", "", "h", 1);
    storage.add_user("ANN@example.com", "", "h", 1);  // the same address
  }),
               EmailTaken);
  EXPECT_FALSE(storage.user_by_email("ann@example.com"));
  // Text that looks like SQL is kept as text.
  const auto id = storage.add_user("x'); DROP TABLE users; --@example.com", "Robert'); --", "h", 1);
  EXPECT_EQ(storage.user_by_id(id)->name, "Robert'); --");
}

TEST(SqliteStorage, DeletingAnAccountTakesItsTokensAndMail) {
  testing::TempFolder folder;
  SqliteStorage storage(folder.path() / "service.sqlite");
  const auto id = storage.add_user("ann@example.com", "", "h", 1);
  storage.add_token({"d1", TokenKind::Session, id, 10});
  storage.add_token({"d2", TokenKind::Reset, id, 10});
  storage.add_mail({0, id, "ann@example.com", "reset", "s", "b", "l", 1});
  // d1 is the user's only session token and is kept, so this call removes nothing.
  storage.delete_tokens(id, TokenKind::Session, "d1");
  EXPECT_TRUE(storage.token(TokenKind::Session, "d1"));
  EXPECT_FALSE(storage.token(TokenKind::Reset, "d1")) << "a digest is found only as its own kind";
  storage.delete_user(id);
  EXPECT_FALSE(storage.token(TokenKind::Session, "d1"));
  EXPECT_FALSE(storage.token(TokenKind::Reset, "d2"));
  EXPECT_TRUE(storage.unsent_mail(10).empty());
}

}  // namespace
}  // namespace vorlith::service
