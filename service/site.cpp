// The version check, visit counting and, on a writer's own machine only, the
// messages the service would have mailed.
#include "service/routes.h"

namespace vorlith::service {

namespace {

constexpr std::size_t kMaxVisitPath = 512;

}  // namespace

void add_site_routes(RouteTable& table, const RouteContext& context) {
  table.add("GET", "/api/version", [context](const Call&) -> Response {
    Json reply = {{"version", context.config.version}};
    if (!context.config.download_url.empty()) reply["downloadUrl"] = context.config.download_url;
    return {200, reply};
  });

  // Counts the page path only; a query or fragment is dropped, so no search
  // text or token is ever kept.
  table.add("POST", "/api/track-visit", [context](const Call& call) -> Response {
    const Json body = json_body(call.request);
    std::string page = text_member(body, "page");
    page = page.substr(0, page.find_first_of("?#"));
    if (page.empty() || page.front() != '/' || page.size() > kMaxVisitPath) {
      throw ServiceFailure(400, "The page must be a path starting with \"/\".");
    }
    context.storage.count_visit(page, context.now());
    return {200, {{"success", true}}};
  });

  if (!context.config.local_mail) return;
  table.add("GET", "/api/local-mail", [context](const Call& call) -> Response {
    const auto email = call.request.query.find("email");
    Json messages = Json::array();
    if (email != call.request.query.end() && !email->second.empty()) {
      for (const auto& mail : context.storage.mail_to(email->second, 1)) {
        messages.push_back({{"kind", mail.kind},
                            {"subject", mail.subject},
                            {"link", mail.link},
                            {"createdAt", iso_time(mail.created_at)}});
      }
    }
    return {200, {{"messages", messages}}};
  });
}

}  // namespace vorlith::service
