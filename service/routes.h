#pragma once

// The route groups the service is made of; each adds its rows to the table.
#include "service/service.h"

namespace vorlith::service {

struct RouteContext {
  Storage& storage;
  Log& log;
  const ServiceConfig& config;
  Seconds now() const;
};

void add_account_routes(RouteTable& table, const RouteContext& context);
void add_site_routes(RouteTable& table, const RouteContext& context);
void add_catalogue_routes(RouteTable& table);

// The request's JSON body as an object; a failure (400) when it is not one.
Json json_body(const Request& request);
// The member as text; a 400 naming it when it is missing or not text.
std::string text_member(const Json& body, const char* name);

}  // namespace vorlith::service
