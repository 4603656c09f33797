/*
 * Keeps routes as method, pattern and split segments, and picks a handler for each request by
 * comparing segment lists. add rejects a pattern whose shape repeats a row of the same method.
 * dispatch tries every row, keeps the match with the most literal segments for the request's
 * method, and collects the methods of other matching rows for a 405. Path parameters are
 * percent-decoded only once a row has matched.
 */
#include "service/route_table.h"

#include <optional>
#include <stdexcept>

namespace vorlith::service {

namespace {

std::vector<std::string> split_path(std::string_view path) {
  std::vector<std::string> segments;
  // Segments follow the leading '/': "/api/help/" gives "api", "help" and an empty last segment,
  // and a path without a leading slash gives none.
  std::size_t start = 1;
  if (path.empty() || path.front() != '/') return segments;
  while (start <= path.size()) {
    const auto slash = path.find('/', start);
    const auto end = slash == std::string_view::npos ? path.size() : slash;
    segments.emplace_back(path.substr(start, end - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return segments;
}

std::optional<std::map<std::string, std::string>> match(const RouteTable::Row& row,
                                                         const std::vector<std::string>& segments) {
  // Lengths must agree; no pattern segment stands for several path segments.
  if (row.segments.size() != segments.size()) return std::nullopt;
  std::map<std::string, std::string> params;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const auto& expected = row.segments[i];
    if (!expected.empty() && expected.front() == ':') {
      // A parameter refuses an empty segment, so "/api/help/" never reaches ":id".
      if (segments[i].empty()) return std::nullopt;
      // Decoding happens here, so "a%20b" arrives as "a b"; percent_decode also turns '+' into a
      // space.
      params[expected.substr(1)] = percent_decode(segments[i]);
    } else if (expected != segments[i]) {
      return std::nullopt;
    }
  }
  return params;
}

}  // namespace

void RouteTable::add(std::string method, std::string pattern, Handler handler) {
  Row row{std::move(method), std::move(pattern), {}, std::move(handler), 0};
  row.segments = split_path(row.pattern);
  for (const auto& segment : row.segments) {
    // Every segment that is not a parameter counts: "/api/techniques/batch" has 3,
    // "/api/techniques/:id" has 2.
    if (segment.empty() || segment.front() != ':') ++row.literal_count;
  }
  // Two patterns that differ only in their parameters' names match the same paths.
  const auto shape = [](const std::vector<std::string>& segments) {
    std::vector<std::string> out;
    for (const auto& s : segments) out.push_back(!s.empty() && s.front() == ':' ? ":" : s);
    return out;
  };
  for (const auto& existing : rows_) {
    // The same method and shape is a duplicate: adding "/api/help/:other" after "/api/help/:id"
    // throws, while the same shape under another method is allowed.
    if (existing.method == row.method && shape(existing.segments) == shape(row.segments)) {
      throw std::logic_error("Route added twice: " + row.method + " " + row.pattern);
    }
  }
  rows_.push_back(std::move(row));
}

Response RouteTable::dispatch(const Request& request) const {
  const auto segments = split_path(request.path);
  const Row* best = nullptr;
  std::map<std::string, std::string> best_params;
  // Starts at -1, so a matching row of another method with no literal segments still raises it to
  // 0.
  int best_path_literals = -1;
  std::string allow;
  for (const auto& row : rows_) {
    auto params = match(row, segments);
    if (!params) continue;
    if (row.method != request.method) {
      // Methods of the most specific pattern only are offered.
      if (row.literal_count > best_path_literals) allow.clear();
      // With equal counts, each such row adds its method to the list rather than replacing it.
      if (row.literal_count >= best_path_literals) {
        best_path_literals = row.literal_count;
        allow += (allow.empty() ? "" : ", ") + row.method;
      }
      continue;
    }
    // A later row replaces the best only with strictly more literal segments, so on a tie the
    // earlier row stays.
    if (best == nullptr || row.literal_count > best->literal_count) {
      best = &row;
      best_params = std::move(*params);
    }
  }
  // GET "/api/psych-cards/by-ids": the POST row sets best_path_literals to 3 and ":area" is best
  // with 2, and since 2 < 3 the reply is a 405 with "POST".
  if (best != nullptr && best->literal_count >= best_path_literals) {
    return best->handler(Call{request, std::move(best_params)});
  }
  // Some row matched the path but only under another method, so the path is known and the reply is
  // a 405 with the collected Allow list.
  if (best_path_literals >= 0) {
    Response reply{405, {{"error", "This address does not take " + request.method + " requests."}}, allow};
    return reply;
  }
  // No row of any method matched the segments.
  return {404, {{"error", "No such address on the service."}}};
}

}  // namespace vorlith::service
