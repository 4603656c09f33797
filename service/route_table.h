#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "service/http.h"

namespace vorlith::service {

// A request matched to its route, with the path's parameters (":id" → "12").
struct Call {
  const Request& request;
  std::map<std::string, std::string> params;
  const std::string& param(const std::string& name) const { return params.at(name); }
};

using Handler = std::function<Response(const Call&)>;

// Method and path pattern to handler. A pattern is "/api/techniques/:id": a
// segment starting with ':' takes any one non-empty segment. When several rows
// match a path, the one with more literal segments wins ("/api/techniques/batch"
// before "/api/techniques/:id"), whatever the order the rows were added in.
class RouteTable {
 public:
  void add(std::string method, std::string pattern, Handler handler);

  // The handler's reply; 404 for a path no row knows, 405 (with the allowed
  // methods) for a known path asked with another method.
  Response dispatch(const Request& request) const;

  struct Row {
    std::string method;
    std::string pattern;
    std::vector<std::string> segments;
    Handler handler;
    int literal_count = 0;
  };
  const std::vector<Row>& rows() const { return rows_; }

 private:
  std::vector<Row> rows_;
};

}  // namespace vorlith::service
