#pragma once

#include <functional>
#include <string>

#include "service/crypto.h"
#include "service/http.h"
#include "service/log.h"
#include "service/route_table.h"
#include "service/storage.h"

namespace vorlith::service {

struct ServiceConfig {
  // The address the links in messages start with: the application's own origin
  // when embedded ("app://main"), the site serving the pages when standalone.
  std::string link_base = "app://main";
  // Only the embedded service, on a writer's own machine with no mail server,
  // shows a person the messages sent to their address (GET /api/local-mail).
  bool local_mail = false;
  std::string version;
  std::string download_url;
  PasswordCost password_cost = PasswordCost::interactive();
  Seconds session_lifetime = 24 * 3600;
  Seconds remembered_session_lifetime = 30 * 24 * 3600;
  Seconds verification_lifetime = 24 * 3600;
  Seconds reset_lifetime = 3600;
  std::function<Seconds()> clock;  // Unix time; the system clock when empty
};

// The service: every route of the interface's /api/… calls, answered from the
// storage. Thread-safe as far as the storage is; handlers keep no state of their own.
class Service {
 public:
  Service(Storage& storage, Log& log, ServiceConfig config);

  // Never throws: a failure becomes its status and `error` text, anything
  // unexpected a 500 whose cause goes to the log only.
  Response handle(const Request& request) const;

  const RouteTable& routes() const { return routes_; }

 private:
  Storage& storage_;
  Log& log_;
  ServiceConfig config_;
  RouteTable routes_;
};

// Seconds as the ISO 8601 UTC text the pages read ("2025-03-03T09:30:00Z").
std::string iso_time(Seconds at);

}  // namespace vorlith::service
