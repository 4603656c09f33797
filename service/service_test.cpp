/*
 * Tests the Service directly, without HTTP, through TestService. That helper sends requests with
 * an optional bearer token, holds an adjustable clock in now, and exposes the storage, the log
 * lines and the last link mailed to an address. The fixture signs in one account and registers a
 * second without verifying it. A table then checks the status and selected members of many
 * requests; the other tests trace session expiry, verification and reset links, password changes,
 * account deletion, what the database file keeps, what reaches the log, the catalogue shapes and
 * local mail.
 */
#include "service/service.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "service/testing.h"

namespace vorlith::service {
namespace {

using testing::TestService;

constexpr const char* kPassword = "correct horse battery";

// Who sends a request of the table.
enum class As { Nobody, Ann, Stranger };

// One request of the table, with the status it must get and only the reply members worth checking;
// any other members are ignored.
struct Case {
  const char* name;
  const char* method;
  const char* target;
  Json body;
  As as;
  int status;
  // A member missing from the reply compares as null, so {"user": null} passes when user is null
  // or absent.
  Json expected;  // members the reply must hold with these values
};

class ServiceRoutes : public ::testing::Test {
 protected:
  void SetUp() override {
    // An empty token would mean the sign-in in TestService failed.
    ann_token_ = service_.signed_in_account("ann@example.com", kPassword, "Ann");
    ASSERT_FALSE(ann_token_.empty());
    // Bo registered but never opened the link.
    service_.send("POST", "/api/auth/register", {{"email", "bo@example.com"}, {"password", kPassword}});
  }

  Response run(const Case& c) {
    // Stranger sends a 43-character token no session was issued for; Nobody sends none.
    const std::string token = c.as == As::Ann ? ann_token_ : c.as == As::Stranger ? std::string(43, 'x') : "";
    return service_.send(c.method, c.target, c.body, token);
  }

  TestService service_;
  std::string ann_token_;
};

void expect_reply(const Case& c, const Response& reply) {
  EXPECT_EQ(reply.status, c.status) << c.name << ": " << reply.body.dump();
  for (const auto& [key, value] : c.expected.items()) {
    // value(key, Json()) gives null for a missing member instead of throwing.
    EXPECT_EQ(reply.body.value(key, Json()), value) << c.name << ": member " << key << " of " << reply.body.dump();
  }
}

TEST_F(ServiceRoutes, EachRouteAnswersEachCase) {
  // The me route answers 200 with a null user both without a token and with an unknown one, never
  // 401.
  const Json no_user = {{"user", nullptr}};
  // The same text for a wrong password and for an unknown address, so the reply does not show
  // which addresses have accounts.
  const Json bad_login = {{"error", "Invalid email or password."}};
  const Json please_sign_in = {{"error", "Please sign in."}};
  // The cases run in order on one fixture. Addresses match case-insensitively for login and for
  // the duplicate check. The multi-byte password fails although its UTF-8 bytes exceed ten, so the
  // minimum is not a byte count. The long-name row comes before "register" for the same address,
  // so the address is still free. The signed-out update-profile row sends "[]" and gets 401, not
  // 400, because sign-in is checked before the body. Resend and forgot answer unknown addresses
  // alike.
  const std::vector<Case> cases = {
      {"me signed out", "GET", "/api/auth/me", nullptr, As::Nobody, 200, no_user},
      {"me with an unknown token", "GET", "/api/auth/me", nullptr, As::Stranger, 200, no_user},
      {"login, wrong password", "POST", "/api/auth/login", {{"email", "ann@example.com"}, {"password", "wrong password!"}},
       As::Nobody, 401, bad_login},
      {"login, unknown address", "POST", "/api/auth/login", {{"email", "nobody@example.com"}, {"password", kPassword}},
       As::Nobody, 401, bad_login},
      {"login, address in other case", "POST", "/api/auth/login",
       {{"email", "ANN@Example.com"}, {"password", kPassword}}, As::Nobody, 200, {}},
      {"login, not verified", "POST", "/api/auth/login", {{"email", "bo@example.com"}, {"password", kPassword}},
       As::Nobody, 403, {{"code", "EMAIL_NOT_VERIFIED"}}},
      {"login, password missing", "POST", "/api/auth/login", {{"email", "ann@example.com"}}, As::Nobody, 400,
       {{"error", "The request needs \"password\" as text."}}},
      {"login, body not JSON", "POST", "/api/auth/login", "not an object", As::Nobody, 400, {}},
      {"register, 9 characters", "POST", "/api/auth/register", {{"email", "cy@example.com"}, {"password", "123456789"}},
       As::Nobody, 400, {{"error", "The password must be at least 10 characters long."}}},
      {"register, 10 characters of more than one byte", "POST", "/api/auth/register",
       {{"email", "cy@example.com"}, {"password", "ééééééééé"}}, As::Nobody, 400, {}},
      {"register, address taken in other case", "POST", "/api/auth/register",
       {{"email", "Ann@Example.com"}, {"password", kPassword}}, As::Nobody, 409, {}},
      {"register, not an address", "POST", "/api/auth/register", {{"email", "ann at home"}, {"password", kPassword}},
       As::Nobody, 400, {{"error", "Please enter a valid email address."}}},
      {"register, name too long", "POST", "/api/auth/register",
       {{"name", std::string(101, 'n')}, {"email", "dee@example.com"}, {"password", kPassword}}, As::Nobody, 400, {}},
      {"register", "POST", "/api/auth/register", {{"email", "dee@example.com"}, {"password", kPassword}}, As::Nobody,
       201, {{"success", true}}},
      {"resend, unknown address answers alike", "POST", "/api/auth/resend-verification",
       {{"email", "nobody@example.com"}}, As::Nobody, 200, {{"success", true}}},
      {"verify without token", "GET", "/api/auth/verify-email", nullptr, As::Nobody, 400, {{"code", "TOKEN_INVALID"}}},
      {"verify, unknown token", "GET", "/api/auth/verify-email?token=abc", nullptr, As::Nobody, 400,
       {{"code", "TOKEN_INVALID"}, {"success", false}}},
      {"forgot, unknown address answers alike", "POST", "/api/auth/forgot-password", {{"email", "nobody@example.com"}},
       As::Nobody, 200, {}},
      {"forgot, not an address", "POST", "/api/auth/forgot-password", {{"email", ""}}, As::Nobody, 400, {}},
      {"reset, unknown token", "POST", "/api/auth/reset-password", {{"token", "abc"}, {"password", kPassword}},
       As::Nobody, 400, {{"code", "TOKEN_INVALID"}}},
      {"details signed out", "GET", "/api/account/details", nullptr, As::Nobody, 401, please_sign_in},
      {"details, unknown token", "GET", "/api/account/details", nullptr, As::Stranger, 401, please_sign_in},
      {"details", "GET", "/api/account/details", nullptr, As::Ann, 200, {}},
      {"update profile signed out, before the body is read", "POST", "/api/account/update-profile", "[]", As::Nobody,
       401, {}},
      {"update profile, name missing", "POST", "/api/account/update-profile", Json::object(), As::Ann, 400, {}},
      {"change password, wrong current", "POST", "/api/account/change-password",
       {{"currentPassword", "not my password"}, {"newPassword", "another good one"}}, As::Ann, 403,
       {{"error", "Current password is incorrect."}}},
      {"change password, new one too short", "POST", "/api/account/change-password",
       {{"currentPassword", kPassword}, {"newPassword", "short"}}, As::Ann, 400, {}},
      {"delete signed out", "DELETE", "/api/account/delete", {{"password", kPassword}}, As::Nobody, 401, {}},
      {"delete, wrong password", "DELETE", "/api/account/delete", {{"password", "not my password"}}, As::Ann, 403, {}},
      {"delete, no password", "DELETE", "/api/account/delete", nullptr, As::Ann, 400, {}},
      {"version", "GET", "/api/version", nullptr, As::Nobody, 200,
       {{"version", "1.6.4"}, {"downloadUrl", "https://vorlith.app/download"}}},
      {"visit", "POST", "/api/track-visit", {{"page", "/planner?q=secret"}}, As::Nobody, 200, {}},
      {"visit, not a path", "POST", "/api/track-visit", {{"page", "https://elsewhere"}}, As::Nobody, 400, {}},
      {"login by GET", "GET", "/api/auth/login", nullptr, As::Nobody, 405, {}},
      {"unknown route", "GET", "/api/nothing", nullptr, As::Nobody, 404, {}},
  };
  for (const auto& c : cases) expect_reply(c, run(c));
  // The visit was sent with a query string but is counted under its path alone.
  EXPECT_EQ(service_.storage.visits("/planner"), 1);
}

TEST_F(ServiceRoutes, SignedInRoutesActForTheTokensAccount) {
  auto me = service_.send("GET", "/api/auth/me", nullptr, ann_token_);
  EXPECT_EQ(me.body["user"]["email"], "ann@example.com");
  EXPECT_EQ(me.body["user"]["name"], "Ann");
  EXPECT_EQ(me.body["user"]["createdAt"], "2023-11-14T22:13:20Z");
  // The reply must not expose the stored password hash.
  EXPECT_FALSE(me.body["user"].contains("password_hash"));

  // Surrounding spaces are trimmed from the new name.
  const auto renamed = service_.send("POST", "/api/account/update-profile", {{"name", "  Ann Lee  "}}, ann_token_);
  EXPECT_EQ(renamed.body["user"]["name"], "Ann Lee");
  EXPECT_EQ(service_.send("GET", "/api/account/details", nullptr, ann_token_).body["user"]["name"], "Ann Lee");

  EXPECT_EQ(service_.send("POST", "/api/auth/logout", nullptr, ann_token_).status, 200);
  EXPECT_EQ(service_.send("GET", "/api/auth/me", nullptr, ann_token_).body["user"], nullptr);
  // Logging out with no token at all still answers 200.
  EXPECT_EQ(service_.send("POST", "/api/auth/logout").status, 200) << "signing out twice is no failure";
}

// Both tokens are issued at the same start time. At 24 hours the plain session has ended: me shows
// a null user, while details answers 401. The remembered one still works at 24 hours but has ended
// after 24 hours plus 29 days, 30 days in all, so a session ends exactly when its lifetime runs
// out.
TEST_F(ServiceRoutes, SessionsEndWhenTheyExpire) {
  const auto remembered = service_.send("POST", "/api/auth/login",
                                        {{"email", "ann@example.com"}, {"password", kPassword}, {"rememberMe", true}});
  const std::string long_token = remembered.body["token"];
  service_.now += 24 * 3600;
  EXPECT_EQ(service_.send("GET", "/api/auth/me", nullptr, ann_token_).body["user"], nullptr);
  EXPECT_EQ(service_.send("GET", "/api/account/details", nullptr, ann_token_).status, 401);
  EXPECT_NE(service_.send("GET", "/api/auth/me", nullptr, long_token).body["user"], nullptr);
  service_.now += 29 * 24 * 3600;
  EXPECT_EQ(service_.send("GET", "/api/auth/me", nullptr, long_token).body["user"], nullptr);
}

TEST_F(ServiceRoutes, VerificationLinksLast24HoursAndWorkOnce) {
  const auto verify = [&](const std::string& token) {
    return service_.send("GET", "/api/auth/verify-email?token=" + token);
  };
  // The first link is sent at the fixture's start, when the second account registers.
  const std::string first = TestService::token_of(service_.last_link("bo@example.com"));
  // Links start with the default link base followed by the route of the page.
  EXPECT_EQ(service_.last_link("bo@example.com").rfind("app://main/verify-email?token=", 0), 0u);
  // A resent link replaces the first one.
  service_.now += 3600;
  service_.send("POST", "/api/auth/resend-verification", {{"email", "bo@example.com"}});
  const std::string second = TestService::token_of(service_.last_link("bo@example.com"));
  EXPECT_NE(first, second);
  // A replaced link is unknown (TOKEN_INVALID), not expired.
  EXPECT_EQ(verify(first).body["code"], "TOKEN_INVALID");

  service_.now += 24 * 3600;
  // The second link was made one hour in and is checked 25 hours in, exactly 24 hours old, which
  // already counts as expired.
  EXPECT_EQ(verify(second).body["code"], "TOKEN_EXPIRED");
  service_.send("POST", "/api/auth/resend-verification", {{"email", "bo@example.com"}});
  const std::string third = TestService::token_of(service_.last_link("bo@example.com"));
  // The third link is checked one second before its 24 hours run out, and it works.
  service_.now += 24 * 3600 - 1;
  EXPECT_EQ(verify(third).body, (Json{{"success", true}}));
  EXPECT_EQ(verify(third).body["code"], "TOKEN_INVALID") << "a link works once";
  EXPECT_EQ(service_.send("POST", "/api/auth/login", {{"email", "bo@example.com"}, {"password", kPassword}}).status, 200);
  // A verified account gets no more verification mail.
  const auto before = service_.storage.mail_to("bo@example.com", 10).size();
  service_.send("POST", "/api/auth/resend-verification", {{"email", "bo@example.com"}});
  EXPECT_EQ(service_.storage.mail_to("bo@example.com", 10).size(), before);
}

TEST_F(ServiceRoutes, ResetLinksLastAnHourAndEndEverySession) {
  const auto reset = [&](const std::string& token, const std::string& password) {
    return service_.send("POST", "/api/auth/reset-password", {{"token", token}, {"password", password}});
  };
  service_.send("POST", "/api/auth/forgot-password", {{"email", "ann@example.com"}});
  const std::string link = service_.last_link("ann@example.com");
  EXPECT_EQ(link.rfind("app://main/reset-password?token=", 0), 0u);
  const std::string token = TestService::token_of(link);
  // The short password fails without using the token; the later expired check still finds the
  // token and answers TOKEN_EXPIRED, not TOKEN_INVALID.
  EXPECT_EQ(reset(token, "too short").status, 400);
  // Exactly one hour after the link was made, it has expired.
  service_.now += 3600;
  const auto expired = reset(token, "a brand new secret");
  EXPECT_EQ(expired.body["code"], "TOKEN_EXPIRED");
  EXPECT_NE(expired.body["error"].get<std::string>().find("expired"), std::string::npos);

  service_.send("POST", "/api/auth/forgot-password", {{"email", "ann@example.com"}});
  const std::string fresh = TestService::token_of(service_.last_link("ann@example.com"));
  // One second before the hour is up, the fresh link still works, and only once.
  service_.now += 3599;
  EXPECT_EQ(reset(fresh, "a brand new secret").status, 200);
  EXPECT_EQ(reset(fresh, "a brand new secret").body["code"], "TOKEN_INVALID");
  // A reset ends every session, including the fixture's token, and the old password no longer
  // signs in.
  EXPECT_EQ(service_.send("GET", "/api/auth/me", nullptr, ann_token_).body["user"], nullptr);
  EXPECT_EQ(service_.send("POST", "/api/auth/login", {{"email", "ann@example.com"}, {"password", kPassword}}).status, 401);
  EXPECT_EQ(
      service_.send("POST", "/api/auth/login", {{"email", "ann@example.com"}, {"password", "a brand new secret"}}).status,
      200);
}

// The session that changed the password keeps working, another session of the same account ends,
// and the new password signs in.
TEST_F(ServiceRoutes, ChangingThePasswordKeepsOnlyTheCurrentSession) {
  const std::string other = service_.send("POST", "/api/auth/login", {{"email", "ann@example.com"}, {"password", kPassword}})
                                .body["token"];
  EXPECT_EQ(service_
                .send("POST", "/api/account/change-password",
                      {{"currentPassword", kPassword}, {"newPassword", "another good one"}}, ann_token_)
                .status,
            200);
  EXPECT_NE(service_.send("GET", "/api/auth/me", nullptr, ann_token_).body["user"], nullptr);
  EXPECT_EQ(service_.send("GET", "/api/auth/me", nullptr, other).body["user"], nullptr);
  EXPECT_EQ(service_.send("POST", "/api/auth/login", {{"email", "ann@example.com"}, {"password", "another good one"}}).status,
            200);
}

// Deletion ends the account's session, removes the user and the mail to its address, and frees the
// address for a new registration.
TEST_F(ServiceRoutes, DeletingTheAccountRemovesItsTokensAndMail) {
  EXPECT_EQ(service_.send("DELETE", "/api/account/delete", {{"password", kPassword}}, ann_token_).status, 200);
  EXPECT_EQ(service_.send("GET", "/api/auth/me", nullptr, ann_token_).body["user"], nullptr);
  EXPECT_FALSE(service_.storage.user_by_email("ann@example.com"));
  EXPECT_TRUE(service_.storage.mail_to("ann@example.com", 10).empty());
  EXPECT_EQ(service_.send("POST", "/api/auth/login", {{"email", "ann@example.com"}, {"password", kPassword}}).status, 401);
  // The address is free again.
  EXPECT_EQ(service_.send("POST", "/api/auth/register", {{"email", "ann@example.com"}, {"password", kPassword}}).status,
            201);
}

// Opens the database file beside the service's own connection and reads the raw digest and
// password_hash columns. No value may contain the session token, a reset token or the password,
// and each must be 64 characters or start with $argon2id$.
TEST_F(ServiceRoutes, TheFileKeepsDigestsAndArgon2idHashesOnly) {
  const std::string reset_token = [&] {
    service_.send("POST", "/api/auth/forgot-password", {{"email", "ann@example.com"}});
    return TestService::token_of(service_.last_link("ann@example.com"));
  }();
  EXPECT_GE(ann_token_.size(), 22u) << "at least 128 bits";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((service_.folder.path() / "service.sqlite").c_str(), &db), SQLITE_OK);
  std::vector<std::string> kept;
  sqlite3_exec(
      db, "SELECT digest FROM tokens UNION ALL SELECT password_hash FROM users",
      [](void* out, int, char** values, char**) {
        // Each row has one column; its text is appended to kept.
        static_cast<std::vector<std::string>*>(out)->emplace_back(values[0]);
        return 0;
      },
      &kept, nullptr);
  sqlite3_close(db);
  ASSERT_FALSE(kept.empty());
  for (const auto& value : kept) {
    EXPECT_EQ(value.find(ann_token_), std::string::npos);
    EXPECT_EQ(value.find(reset_token), std::string::npos);
    EXPECT_EQ(value.find(kPassword), std::string::npos);
    EXPECT_TRUE(value.size() == 64 || value.rfind("$argon2id$", 0) == 0) << value;
  }
}

// Takes an account through sign-in, reset, failed and successful logins, a password change, a
// verify call carrying a token in its query, and deletion. No log line may hold any password,
// token, the address, or "token=".
TEST(ServiceLog, NoPasswordTokenOrLinkReachesTheLog) {
  TestService service;
  const std::string token = service.signed_in_account("eve@example.com", kPassword);
  service.send("POST", "/api/auth/forgot-password", {{"email", "eve@example.com"}});
  const std::string reset_token = TestService::token_of(service.last_link("eve@example.com"));
  service.send("POST", "/api/auth/reset-password", {{"token", reset_token}, {"password", "second secret!"}});
  service.send("POST", "/api/auth/login", {{"email", "eve@example.com"}, {"password", "wrong secret!!"}});
  const std::string session = service.send("POST", "/api/auth/login", {{"email", "eve@example.com"}, {"password", "second secret!"}})
                                  .body["token"];
  service.send("POST", "/api/account/change-password",
               {{"currentPassword", "second secret!"}, {"newPassword", "third secret!!"}}, session);
  service.send("GET", "/api/auth/verify-email?token=" + reset_token);
  service.send("DELETE", "/api/account/delete", {{"password", "third secret!!"}}, session);

  // More than eight lines, so the check cannot pass on a nearly empty log.
  ASSERT_GT(service.log_lines.size(), 8u);
  for (const auto& line : service.log_lines) {
    for (const std::string& secret : {std::string(kPassword), std::string("second secret!"), std::string("third secret!!"),
                                      std::string("wrong secret!!"), token, reset_token, session,
                                      std::string("eve@example.com"), std::string("token=")}) {
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
  }
}

// On an empty catalogue each reference route answers 200 with its named member of the given type.
// Totals are 0, lookups of single items answer 404, and by-ids without ids answers 400.
TEST(ServiceCatalogue, EveryReferenceRouteAnswersItsShape) {
  TestService service;
  const std::vector<std::tuple<const char*, const char*, const char*, Json::value_t>> rows = {
      {"GET", "/api/techniques?search=clock&page=2", "data", Json::value_t::array},
      {"GET", "/api/techniques/batch?ids=1,2", "data", Json::value_t::array},
      {"GET", "/api/techniques/ids", "techniques", Json::value_t::array},
      {"GET", "/api/techniques/graph", "nodes", Json::value_t::array},
      {"GET", "/api/archive/meta", "data", Json::value_t::object},
      {"GET", "/api/psych-cards/search?area=self", "data", Json::value_t::array},
      {"GET", "/api/vorlith", "data", Json::value_t::array},
      {"GET", "/api/clinic", "data", Json::value_t::array},
      {"GET", "/api/names/letters?gender=female", "counts", Json::value_t::object},
      {"GET", "/api/names/themes?gender=male", "themes", Json::value_t::array},
      {"GET", "/api/names/theme/sea", "names", Json::value_t::array},
      {"GET", "/api/names/az?gender=female&letter=A", "names", Json::value_t::array},
      {"GET", "/api/names/search?q=an&gender=female", "names", Json::value_t::array},
  };
  for (const auto& [method, target, member, type] : rows) {
    const auto reply = service.send(method, target);
    EXPECT_EQ(reply.status, 200) << target;
    EXPECT_EQ(reply.body.value(member, Json()).type(), type) << target << ": " << reply.body.dump();
  }
  EXPECT_EQ(service.send("GET", "/api/techniques?limit=20").body["meta"]["total"], 0);
  EXPECT_EQ(service.send("GET", "/api/help").body, Json::array());
  EXPECT_EQ(service.send("POST", "/api/psych-cards/by-ids", {{"ids", {7}}}).body, (Json{{"data", Json::array()}}));
  EXPECT_EQ(service.send("POST", "/api/psych-cards/by-ids", Json::object()).status, 400);
  for (const char* lookup : {"/api/techniques/12", "/api/psych-cards/the-self", "/api/vorlith/opening", "/api/clinic/sag",
                             "/api/help/start"}) {
    EXPECT_EQ(service.send("GET", lookup).status, 404) << lookup;
  }
}

// TestService's service shows local mail. It matches the address in the query case-insensitively,
// so FAY%40 finds the registered lower-case address.
TEST(ServiceLocalMail, OnlyTheEmbeddedServiceShowsMessages) {
  TestService embedded;
  embedded.send("POST", "/api/auth/register", {{"email", "fay@example.com"}, {"password", kPassword}});
  const auto shown = embedded.send("GET", "/api/local-mail?email=FAY%40example.com");
  ASSERT_EQ(shown.body["messages"].size(), 1u);
  EXPECT_EQ(shown.body["messages"][0]["kind"], "verification");
  EXPECT_EQ(shown.body["messages"][0]["link"], embedded.last_link("fay@example.com"));

  testing::TempFolder folder;
  SqliteStorage storage(folder.path() / "s.sqlite");
  Log log([](std::string_view) {});
  ServiceConfig standalone;
  standalone.password_cost = PasswordCost::minimum();
  Service server(storage, log, standalone);
  // A service built with a default ServiceConfig has local_mail off, and the same route answers
  // 404.
  EXPECT_EQ(server.handle(Request::from_target("GET", "/api/local-mail?email=fay%40example.com")).status, 404);
}

}  // namespace
}  // namespace vorlith::service
