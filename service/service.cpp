/*
 * Builds the service's route table and turns every request into a JSON reply. The constructor
 * registers the account, site and catalogue routes; account and site handlers get a RouteContext
 * referring to the service's own storage, log and config members. handle dispatches a request and
 * maps each exception to a status and error text, logging the method, path and status. The file
 * also holds helpers the routes use: the current time, ISO time text, and JSON body and
 * text-member parsing, which throw 400 failures.
 */
#include "service/service.h"

#include <chrono>
#include <ctime>

#include "service/routes.h"

namespace vorlith::service {

Seconds RouteContext::now() const {
  // A set clock replaces the system clock, which is how tests move time forward.
  if (config.clock) return config.clock();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string iso_time(Seconds at) {
  const std::time_t time = static_cast<std::time_t>(at);
  std::tm parts{};
  gmtime_r(&time, &parts);
  char text[32];
  // The 20 characters of this format plus the terminator fit in the 32-byte buffer.
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

Json json_body(const Request& request) {
  // An empty body counts as an empty object, so a route that reads no members accepts it. "{" or
  // "[]" fails with 400.
  if (request.body.empty()) return Json::object();
  // With exceptions turned off, a parse error yields a discarded value instead of throwing.
  Json body = Json::parse(request.body, nullptr, false);
  if (body.is_discarded() || !body.is_object()) throw ServiceFailure(400, "The request body is not a JSON object.");
  return body;
}

std::string text_member(const Json& body, const char* name) {
  const auto found = body.find(name);
  if (found == body.end() || !found->is_string()) {
    // A missing or non-text member fails with 400 and the member's name, as in: The request needs
    // "password" as text.
    throw ServiceFailure(400, std::string("The request needs \"") + name + "\" as text.");
  }
  return found->get<std::string>();
}

Service::Service(Storage& storage, Log& log, ServiceConfig config)
    : storage_(storage), log_(log), config_(std::move(config)) {
  // The context refers to storage_, log_ and config_, so the handlers stay valid only as long as
  // this Service does.
  const RouteContext context{storage_, log_, config_};
  add_account_routes(routes_, context);
  add_site_routes(routes_, context);
  add_catalogue_routes(routes_);
}

Response Service::handle(const Request& request) const {
  Response response;
  try {
    response = routes_.dispatch(request);
  } catch (const ServiceFailure& failure) {
    response.status = failure.status();
    // A ServiceFailure keeps its status, text and retry delay. A failure with a code also adds
    // "code" and "success": false.
    response.body = {{"error", failure.what()}};
    response.retry_after = failure.retry_after();
    if (!failure.code().empty()) {
      response.body["code"] = failure.code();
      response.body["success"] = false;
    }
  } catch (const std::exception& error) {
    log_.write(std::string("failed: ") + request.method + " " + request.path + ": " + error.what());
    // Any other exception becomes a 500 with a generic text; its cause goes only to the log line
    // above.
    response.status = 500;
    response.body = {{"error", "The service could not answer. Please try again."}};
  }
  // The path only: a query string may carry a token.
  log_.write(request.method + " " + request.path + " " + std::to_string(response.status));
  return response;
}

}  // namespace vorlith::service
