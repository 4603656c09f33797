// The reference routes (techniques, psychology cards, the Story Atlas, the
// Clinic, names and help). Their data sets come later; until then each answers
// with an empty reply of the shape the pages read, and a lookup of one record
// answers "not found".
#include "service/routes.h"

namespace vorlith::service {

namespace {

// Each reference route answers 200 with the body it is given; the routes differ only in the shape
// of that body.
Response empty(Json body) { return {200, std::move(body)}; }

// The handler ignores the call, so every parameter value gets the same 404, e.g. "The technique
// was not found.".
Handler not_found(std::string what) {
  return [what = std::move(what)](const Call&) -> Response { return {404, {{"error", what + " was not found."}}}; };
}

// The list shape shared by the technique and psych-card searches: an empty "data" array with
// "meta.total" set to 0.
Json empty_list_reply() { return {{"data", Json::array()}, {"meta", {{"total", 0}}}}; }

}  // namespace

void add_catalogue_routes(RouteTable& table) {
  table.add("GET", "/api/techniques", [](const Call&) { return empty(empty_list_reply()); });
  // "batch" is a literal segment, so the table sends this path here rather than to "/:id" below,
  // whatever the order the rows were added in.
  table.add("GET", "/api/techniques/batch", [](const Call&) { return empty({{"data", Json::array()}}); });
  table.add("GET", "/api/techniques/ids", [](const Call&) { return empty({{"techniques", Json::array()}}); });
  table.add("GET", "/api/techniques/graph",
            [](const Call&) { return empty({{"nodes", Json::array()}, {"links", Json::array()}}); });
  // The literal "batch", "ids" and "graph" rows beat this one by their literal count, not by being
  // added first.
  table.add("GET", "/api/techniques/:id", not_found("The technique"));
  table.add("GET", "/api/archive/meta", [](const Call&) {
    return empty({{"data",
                   {{"lensGroups", Json::array()},
                    {"totalCount", 0},
                    {"psychAreas", Json::array()},
                    {"psychCardCount", 0}}}});
  });

  table.add("GET", "/api/psych-cards/search", [](const Call&) { return empty(empty_list_reply()); });
  table.add("POST", "/api/psych-cards/by-ids", [](const Call& call) {
    const Json body = json_body(call.request);
    // A body without an "ids" list gets a 400 even though a valid body gets an empty reply anyway.
    if (!body.contains("ids") || !body["ids"].is_array()) throw ServiceFailure(400, "The request needs \"ids\" as a list.");
    return empty({{"data", Json::array()}});
  });
  // A GET to "/api/psych-cards/by-ids" matches this row and the POST row; the more literal POST
  // row makes the table answer 405, not treat "by-ids" as an area.
  table.add("GET", "/api/psych-cards/:area", not_found("The area"));

  table.add("GET", "/api/vorlith", [](const Call&) { return empty({{"data", Json::array()}}); });
  table.add("GET", "/api/vorlith/:stage", not_found("The stage"));
  table.add("GET", "/api/clinic", [](const Call&) { return empty({{"data", Json::array()}}); });
  table.add("GET", "/api/clinic/:slug", not_found("The problem"));

  // The letter counts come as an empty object, not an array.
  table.add("GET", "/api/names/letters", [](const Call&) { return empty({{"counts", Json::object()}}); });
  table.add("GET", "/api/names/themes", [](const Call&) { return empty({{"themes", Json::array()}}); });
  table.add("GET", "/api/names/theme/:slug", [](const Call&) { return empty({{"names", Json::array()}}); });
  table.add("GET", "/api/names/az", [](const Call&) { return empty({{"names", Json::array()}}); });
  table.add("GET", "/api/names/search", [](const Call&) { return empty({{"names", Json::array()}}); });

  // Help answers with a bare array, not an object wrapping "data" like the other lists here.
  table.add("GET", "/api/help", [](const Call&) { return Response{200, Json::array()}; });
  table.add("GET", "/api/help/:id", not_found("The help article"));
}

}  // namespace vorlith::service
