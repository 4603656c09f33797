// The server over real loopback HTTP: cross-origin headers on every reply,
// preflights without authentication, the bearer token and nothing else.
#include "service/server/http_server.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "service/server/mail_relay.h"
#include "service/testing.h"

namespace vorlith::service {
namespace {

// The one origin the tests send. expect_cross_origin requires the server to echo exactly this
// value, so a reply carrying a wildcard or any other origin fails.
constexpr const char* kOrigin = "https://pages.vorlith.test";

// Each test gets its own server on a free loopback port, served from a background thread. The
// order matters: bind, then serve on the thread, then in TearDown stop before join.
class HttpServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Port 0 lets the system choose any free port, and bind returns the port it got. Zero or a
    // negative result means the server is not listening.
    port_ = server_.bind("127.0.0.1", 0);
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_.serve(); });
    // The client may ask before the server has started accepting.
    httplib::Client probe("127.0.0.1", port_);
    // Polls up to 100 times, 20 ms apart (about two seconds), and leaves on the first reply. If no
    // reply ever comes, nothing fails here; the tests' own requests fail instead.
    for (int i = 0; i < 100 && !probe.Get("/api/version"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  void TearDown() override {
    // serve blocks the worker thread until stop is called, so joining before stopping would hang.
    server_.stop();
    thread_.join();
  }

  httplib::Headers from_origin(std::string token = {}) {
    httplib::Headers headers{{"Origin", kOrigin}};
    // An empty token sends no Authorization header at all, which is how the signed-out rows are
    // sent.
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    return headers;
  }

  // Declared before server_, so it is built first and destroyed last; server_ keeps references to
  // its service and log.
  testing::TestService state_;
  HttpServer server_{state_.service, state_.log};
  int port_ = 0;
  std::thread thread_;
};

// Besides the four header values, Allow-Origin must appear exactly once. A reply where two layers
// each added it fails.
void expect_cross_origin(const httplib::Result& reply, const std::string& what) {
  // An ASSERT in a helper returns only from the helper; the message names the row.
  ASSERT_TRUE(reply) << what;
  EXPECT_EQ(reply->get_header_value("Access-Control-Allow-Origin"), kOrigin) << what;
  EXPECT_EQ(reply->get_header_value("Access-Control-Allow-Credentials"), "true") << what;
  EXPECT_EQ(reply->get_header_value("Access-Control-Allow-Headers"), "Authorization, Content-Type") << what;
  EXPECT_EQ(reply->get_header_value("Access-Control-Allow-Methods"), "GET, POST, DELETE, OPTIONS") << what;
  EXPECT_EQ(reply->get_header_value_count("Access-Control-Allow-Origin"), 1u) << what;
}

// Errors, a preflight and an unrouted method must all carry the same cross-origin headers. The
// preflight is sent to a signed-in route without a token and must still get 204.
TEST_F(HttpServerTest, EveryReplyCarriesTheCrossOriginHeaders) {
  httplib::Client client("127.0.0.1", port_);
  struct Row {
    const char* what;
    std::function<httplib::Result()> send;
    int status;
  };
  // A status of 0 marks the PUT row, whose status is left open; only its headers and, at 400 or
  // above, its error body are checked.
  const std::vector<Row> rows = {
      {"preflight of a signed-in route", [&] {
         return client.Options("/api/account/details",
                               {{"Origin", kOrigin}, {"Access-Control-Request-Method", "DELETE"},
                                {"Access-Control-Request-Headers", "authorization, content-type"}});
       }, 204},
      {"sign-in check", [&] { return client.Get("/api/auth/me", from_origin()); }, 200},
      {"signed out", [&] { return client.Get("/api/account/details", from_origin()); }, 401},
      {"wrong password", [&] {
         return client.Post("/api/auth/login", from_origin(), R"({"email":"x@y.z","password":"nope nope nope"})",
                            "application/json");
       }, 401},
      {"not JSON", [&] { return client.Post("/api/auth/register", from_origin(), "{", "application/json"); }, 400},
      {"unknown route", [&] { return client.Get("/api/nothing", from_origin()); }, 404},
      {"wrong method", [&] { return client.Delete("/api/auth/me", from_origin()); }, 405},
      {"a method nothing routes", [&] { return client.Put("/api/auth/me", from_origin(), "{}", "application/json"); }, 0},
  };
  for (const auto& row : rows) {
    const auto reply = row.send();
    expect_cross_origin(reply, row.what);
    if (row.status != 0) EXPECT_EQ(reply->status, row.status) << row.what;
    if (row.status == 204) EXPECT_TRUE(reply->body.empty());
    // Every reply of 400 or above must carry an "error" member in its body, whatever produced it.
    if (reply->status >= 400) {
      EXPECT_NE(reply->body.find("\"error\""), std::string::npos) << row.what;
    }
  }
  // With no Origin header the reply carries no Allow-Origin at all, rather than a wildcard.
  const auto plain = client.Get("/api/version");
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->has_header("Access-Control-Allow-Origin")) << "no Origin, nothing allowed, never *";
}

TEST_F(HttpServerTest, SignsInByTheBearerTokenOnly) {
  httplib::Client client("127.0.0.1", port_);
  const std::string token = state_.signed_in_account("ann@example.com", "correct horse battery", "Ann");
  const auto me = client.Get("/api/auth/me", from_origin(token));
  ASSERT_TRUE(me);
  EXPECT_EQ(Json::parse(me->body)["user"]["email"], "ann@example.com");
  // The same token sent as a cookie must not sign in; only the Authorization header counts.
  const auto by_cookie = client.Get("/api/account/details", {{"Origin", kOrigin}, {"Cookie", "token=" + token}});
  EXPECT_EQ(by_cookie->status, 401);
  const auto renamed = client.Post("/api/account/update-profile", from_origin(token), R"({"name":"Ann Lee"})",
                                   "application/json");
  EXPECT_EQ(Json::parse(renamed->body)["user"]["name"], "Ann Lee");
  const auto deleted = client.Delete("/api/account/delete", from_origin(token), R"({"password":"correct horse battery"})",
                                     "application/json");
  EXPECT_EQ(deleted->status, 200);
  // The reply to a DELETE, not only to GET and POST, carries the cross-origin headers.
  expect_cross_origin(deleted, "delete");
}

// No account is registered for this address in the test, so the holding applies whether or not the
// account exists. Five wrong guesses answer 401; the sixth answers 429 with a Retry-After of 30,
// and the error text and cross-origin headers are still present.
TEST_F(HttpServerTest, AGuesserIsToldWhenToComeBack) {
  httplib::Client client("127.0.0.1", port_);
  const auto guess = [&] {
    return client.Post("/api/auth/login", from_origin(), R"({"email":"ann@example.com","password":"a wrong guess"})",
                       "application/json");
  };
  for (int i = 0; i < 5; ++i) ASSERT_EQ(guess()->status, 401);
  const auto held = guess();
  ASSERT_TRUE(held);
  EXPECT_EQ(held->status, 429);
  EXPECT_EQ(held->get_header_value("Retry-After"), "30");
  EXPECT_EQ(Json::parse(held->body)["error"], "Too many attempts. Please wait 30 seconds and try again.");
  expect_cross_origin(held, "held back");
}

TEST(MailMessage, KeepsHeadersOnTheirLines) {
  OutgoingMail mail;
  mail.recipient = "ann@example.com";
  // header_value replaces each of the CR and LF with a space. "Reset\r\nBcc: …" therefore stays on
  // the Subject line as "Reset  Bcc: …", with two spaces.
  mail.subject = "Reset\r\nBcc: evil@example.com";
  mail.body = "Line one\nLine two\n";
  // The date is passed in so that the message text is fixed.
  const auto text = mail_message(mail, "noreply@vorlith.test", "Tue, 15 Dec 2026 12:00:00 +0000");
  EXPECT_EQ(text.find("\r\nBcc:"), std::string::npos);
  EXPECT_NE(text.find("Subject: Reset  Bcc: evil@example.com\r\n"), std::string::npos);
  // The blank line ends the headers, and each LF in the body has become CRLF.
  EXPECT_NE(text.find("\r\n\r\nLine one\r\nLine two\r\n"), std::string::npos);
}

}  // namespace
}  // namespace vorlith::service
