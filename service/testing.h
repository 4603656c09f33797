#pragma once

// A service on a real SQLite file in a fresh folder, with a clock the test
// moves and every log line kept, for the service's tests and the server's.
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "service/service.h"
#include "service/sqlite_storage.h"

namespace vorlith::service::testing {

class TempFolder {
 public:
  TempFolder() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() / ("vorlith-service-test-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct TestService {
  TempFolder folder;
  Seconds now = 1'700'000'000;
  std::vector<std::string> log_lines;
  Log log{[this](std::string_view line) { log_lines.emplace_back(line); }};
  SqliteStorage storage{folder.path() / "service.sqlite"};
  Service service{storage, log, config()};

  ServiceConfig config() {
    ServiceConfig c;
    c.local_mail = true;
    c.version = "1.6.4";
    c.download_url = "https://vorlith.app/download";
    c.password_cost = PasswordCost::minimum();
    c.clock = [this] { return now; };
    return c;
  }

  Response send(const std::string& method, const std::string& target, const Json& body = nullptr,
                const std::string& token = {}) {
    return service.handle(Request::from_target(method, target, token.empty() ? "" : "Bearer " + token,
                                               body.is_null() ? "" : body.dump()));
  }

  // The link of the newest message to the address.
  std::string last_link(const std::string& email) {
    const auto mail = storage.mail_to(email, 1);
    return mail.empty() ? std::string() : mail.front().link;
  }
  static std::string token_of(const std::string& link) { return link.substr(link.find("token=") + 6); }

  // An account that can sign in; returns its session token.
  std::string signed_in_account(const std::string& email, const std::string& password, const std::string& name = "") {
    send("POST", "/api/auth/register", {{"name", name}, {"email", email}, {"password", password}});
    send("GET", "/api/auth/verify-email?token=" + token_of(last_link(email)));
    const auto reply = send("POST", "/api/auth/login", {{"email", email}, {"password", password}, {"rememberMe", false}});
    return reply.body.value("token", "");
  }
};

}  // namespace vorlith::service::testing
