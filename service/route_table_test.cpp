/*
 * Tests dispatch and query parsing through handlers built by answer. The first test adds the
 * literal and parameter rows in both orders to show that order does not decide. The second covers
 * paths that must miss and a duplicate shape, and the third covers query decoding, repeated keys
 * and malformed escapes.
 */
#include "service/route_table.h"

#include <gtest/gtest.h>

namespace vorlith::service {
namespace {

Handler answer(std::string name) {
  // Echoing the route name and every parameter lets a test see both which row ran and what it was
  // given.
  return [name = std::move(name)](const Call& call) -> Response {
    Json body = {{"route", name}};
    for (const auto& [key, value] : call.params) body[key] = value;
    return {200, body};
  };
}

TEST(RouteTable, LiteralSegmentsWinOverParametersWhateverTheOrder) {
  for (const bool literal_first : {true, false}) {
    RouteTable table;
    if (literal_first) table.add("GET", "/api/techniques/batch", answer("batch"));
    table.add("GET", "/api/techniques/:id", answer("one"));
    if (!literal_first) table.add("GET", "/api/techniques/batch", answer("batch"));
    table.add("POST", "/api/psych-cards/by-ids", answer("by-ids"));
    table.add("GET", "/api/psych-cards/:area", answer("area"));

    // The query is split off before matching, so "?ids=1,2" does not change which row wins.
    EXPECT_EQ(table.dispatch(Request::from_target("GET", "/api/techniques/batch?ids=1,2")).body["route"], "batch");
    EXPECT_EQ(table.dispatch(Request::from_target("GET", "/api/techniques/12")).body,
              (Json{{"route", "one"}, {"id", "12"}}));
    EXPECT_EQ(table.dispatch(Request::from_target("GET", "/api/techniques/a%20b")).body["id"], "a b");
    // The literal path known for POST only is not taken as an area by GET.
    const auto wrong_method = table.dispatch(Request::from_target("GET", "/api/psych-cards/by-ids"));
    EXPECT_EQ(wrong_method.status, 405);
    EXPECT_EQ(wrong_method.allow, "POST");
  }
}

TEST(RouteTable, UnknownPathsAndEmptySegmentsAreNotFound) {
  RouteTable table;
  table.add("GET", "/api/help/:id", answer("article"));
  // In order: an empty last segment, too few segments, too many, an unknown path, and two paths
  // that split into no segments.
  for (const char* path : {"/api/help/", "/api/help", "/api/help/a/b", "/api/nothing", "", "api/help/x"}) {
    EXPECT_EQ(table.dispatch(Request::from_target("GET", path)).status, 404) << path;
  }
  // The pattern differs only in its parameter's name, so it has the same shape as the first row.
  EXPECT_THROW(table.add("GET", "/api/help/:other", answer("again")), std::logic_error);
}

TEST(Request, SplitsAndDecodesTheQuery) {
  const auto request = Request::from_target("GET", "/api/auth/verify-email?token=a%2Bb+c&token=second&empty#frag");
  EXPECT_EQ(request.path, "/api/auth/verify-email");
  // "%2B" gives '+', a bare '+' gives a space, and the second "token" is ignored because the first
  // of repeated members counts.
  EXPECT_EQ(request.query.at("token"), "a+b c");
  EXPECT_EQ(request.query.at("empty"), "");
  // Escapes without two hex digits are kept as written.
  EXPECT_EQ(Request::from_target("GET", "/x?bad=%zz%4").query.at("bad"), "%zz%4");
}

}  // namespace
}  // namespace vorlith::service
