#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vorlith::service {

using Json = nlohmann::json;

// One request as the service sees it, whichever way it arrived (the window's
// app:// scheme or HTTP): the path without its query, the decoded query members,
// the Authorization header and the raw body.
struct Request {
  std::string method;
  std::string path;
  std::map<std::string, std::string> query;
  std::string authorization;
  std::string body;
  // The network address the request came from; empty inside the application,
  // where there is only the one writer.
  std::string client_address;

  // Splits "/api/x?a=1&b=%20" into path and decoded query members.
  static Request from_target(std::string method, std::string_view target, std::string authorization = {},
                             std::string body = {});
};

struct Response {
  Response() = default;
  Response(int status_code, Json reply, std::string allowed = {})
      : status(status_code), body(std::move(reply)), allow(std::move(allowed)) {}

  int status = 200;
  Json body = Json::object();
  // Set for a 405: the methods the path accepts.
  std::string allow;
  // Set for a 429: seconds before the request may be sent again (Retry-After).
  std::int64_t retry_after = 0;

  std::string body_text() const;
};

// The one error a handler throws: the status and the text the page shows as it
// is, with a machine-readable code where the page tells cases apart.
class ServiceFailure : public std::runtime_error {
 public:
  ServiceFailure(int status, const std::string& message, std::string code = {}, std::int64_t retry_after = 0)
      : std::runtime_error(message), status_(status), code_(std::move(code)), retry_after_(retry_after) {}
  int status() const noexcept { return status_; }
  const std::string& code() const noexcept { return code_; }
  std::int64_t retry_after() const noexcept { return retry_after_; }

 private:
  int status_;
  std::string code_;
  std::int64_t retry_after_;
};

std::string percent_decode(std::string_view text);

}  // namespace vorlith::service
