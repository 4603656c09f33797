/*
 * Turns a raw request target into a Request and a Response into text. from_target drops any
 * fragment, splits the path from the query at the first '?', and decodes each query member with
 * percent_decode. body_text serialises the JSON body unless the status is 204.
 */
#include "service/http.h"

namespace vorlith::service {

namespace {

// Gives the value of one hex digit in either case, or -1 so callers can reject a non-digit.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // '+' means a space, as in form-encoded queries, so a literal plus must arrive as "%2B".
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 &&
               hex_value(text[i + 2]) >= 0) {
      // Only a '%' followed by two hex digits is decoded: "%41" becomes 'A', while "%zz" or a
      // trailing "%4" stay as written.
      out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

Request Request::from_target(std::string method, std::string_view target, std::string authorization, std::string body) {
  Request request{std::move(method), {}, {}, std::move(authorization), std::move(body), {}};
  const auto fragment = target.find('#');
  // The fragment goes first, so a '#' never ends up inside a query value.
  if (fragment != std::string_view::npos) target = target.substr(0, fragment);
  const auto mark = target.find('?');
  // With no '?', mark is npos and the whole target becomes the path.
  request.path = std::string(target.substr(0, mark));
  if (mark == std::string_view::npos) return request;
  std::string_view rest = target.substr(mark + 1);
  while (!rest.empty()) {
    const auto amp = rest.find('&');
    const std::string_view pair = rest.substr(0, amp);
    const auto eq = pair.find('=');
    const std::string key = percent_decode(pair.substr(0, eq));
    // A member without '=' keeps an empty value, so "?empty" still appears in the query.
    const std::string value = eq == std::string_view::npos ? std::string() : percent_decode(pair.substr(eq + 1));
    if (!key.empty()) request.query.try_emplace(key, value);  // the first of repeated members counts
    if (amp == std::string_view::npos) break;
    rest = rest.substr(amp + 1);
  }
  return request;
}

std::string Response::body_text() const {
  // A 204 carries no body, so its text is empty rather than "{}".
  if (status == 204) return {};
  // Replace mode swaps invalid UTF-8 for the replacement character instead of throwing while
  // dumping.
  return body.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace vorlith::service
