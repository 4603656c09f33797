/*
 * Tests the embedded service end to end through handle. They check that accounts persist in the
 * data folder across instances, that a database that cannot open yields 503 without throwing, and
 * which request paths count as service paths.
 */
#include "shell/app/embedded_service.h"

#include <gtest/gtest.h>

#include "shell/testing/temp_folder.h"

namespace vorlith::app {
namespace {

TEST(EmbeddedService, AnswersFromAFileInTheDataFolderThatOutlivesIt) {
  testing::TempFolder data;
  const auto register_body = R"({"name":"Ann","email":"ann@example.com","password":"correct horse battery"})";
  {
    EmbeddedService service(data.path());
    // 201 here and 409 for the same body on a fresh instance below shows the account was kept in
    // the file, not in memory.
    EXPECT_EQ(service.handle(service::Request::from_target("POST", "/api/auth/register", "", register_body)).status, 201);
    const auto mail = service.handle(service::Request::from_target("GET", "/api/local-mail?email=ann%40example.com"));
    // With local mail on, the verification link must start with the app origin set in open,
    // because links are shown on the pages.
    EXPECT_EQ(mail.body["messages"][0]["link"].get<std::string>().rfind("app://main/verify-email?token=", 0), 0u);
    EXPECT_EQ(service.handle(service::Request::from_target("GET", "/api/version")).body["version"], "1.6.4");
  }
  EXPECT_TRUE(std::filesystem::exists(data.path() / EmbeddedService::kDatabaseFile));
  EmbeddedService again(data.path());
  EXPECT_EQ(again.handle(service::Request::from_target("POST", "/api/auth/register", "", register_body)).status, 409);
}

TEST(EmbeddedService, ADatabaseThatCannotOpenAnswersUnavailableWithoutStoppingTheWindow) {
  testing::TempFolder data;
  // A folder where the database file would go: SQLite cannot open it.
  std::filesystem::create_directories(data.path() / EmbeddedService::kDatabaseFile);
  // The constructor only starts the opening thread, so the failure surfaces in handle as 503, on
  // both calls.
  EmbeddedService service(data.path());  // never throws: the window opens without accounts
  for (int call = 0; call < 2; ++call) {
    const auto reply = service.handle(service::Request::from_target("GET", "/api/auth/me"));
    EXPECT_EQ(reply.status, 503);
    EXPECT_EQ(reply.body["error"], EmbeddedService::kUnavailable);
  }
}

TEST(EmbeddedService, TakesOnlyApiPaths) {
  EXPECT_TRUE(is_service_path("/api/auth/me"));
  // "/api" lacks the trailing slash, "/apis" only shares a prefix, and "/login/api/x" has it in
  // the middle, so none goes to the service.
  for (const char* page : {"/planner", "/apis", "/api", "/login/api/x"}) EXPECT_FALSE(is_service_path(page)) << page;
}

}  // namespace
}  // namespace vorlith::app
