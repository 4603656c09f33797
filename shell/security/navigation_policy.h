#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorlith::security {

enum class NavigationVerdict {
  Load,
  // The application's own page under another spelling of its origin ("APP://MAIN"):
  // loading it as written would give it an origin (and a local store) of its own,
  // so the view loads `NavigationDecision::uri`, the canonical form, instead.
  LoadCanonical,
  OpenExternally,
  Block,
};

struct NavigationRequest {
  std::string_view uri;
  bool opens_new_window = false;
  // The user clicked (or pressed a key on) what started it; script, a refresh or
  // a redirect on its own are not a gesture.
  bool user_gesture = false;
  // The window runs under WebKit's automation (end-to-end tests only).
  bool automation = false;
};

struct NavigationDecision {
  NavigationVerdict verdict;
  std::string uri;  // for LoadCanonical: what to load instead
};

// The application's own origin in its one canonical spelling ("app://main", lower
// case, no port): these pages alone may use the bridge.
bool is_app_origin(std::string_view uri);

// The canonical form of a URI whose scheme and host name the application's origin
// in any letter case ("APP://Main/planner" -> "app://main/planner"); nullopt for
// every other URI.
std::optional<std::string> canonical_app_uri(std::string_view uri);

// Schemes the system's default handler may receive from the page.
bool is_external_link(std::string_view uri);

// The main view only ever shows the application's own pages. Links out go to the
// system's handler, but only when the user clicked them: a page that assigns a
// location or refreshes itself must not start the browser. The blank page is for
// automation sessions alone, and anything else (file:, javascript:, data:,
// unknown schemes) goes nowhere.
NavigationDecision judge_navigation(const NavigationRequest& request);

}  // namespace vorlith::security
