#pragma once

#include <string_view>

namespace vorlith::security {

enum class NavigationVerdict { Load, OpenExternally, Block };

// True only for pages of the application's own origin; these alone may use the
// bridge.
bool is_app_origin(std::string_view uri);

// Schemes the system's default handler may receive from the page.
bool is_external_link(std::string_view uri);

// The main view only ever shows the application's own pages; links out go to the
// system's handler, and anything else (file:, javascript:, data:, unknown
// schemes) goes nowhere.
NavigationVerdict judge_navigation(std::string_view uri, bool opens_new_window);

}  // namespace vorlith::security
