#include "shell/security/navigation_policy.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace vorlith::security {

namespace {

std::string lower_scheme(std::string_view uri) {
  const auto colon = uri.find(':');
  if (colon == std::string_view::npos) return {};
  std::string scheme(uri.substr(0, colon));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return scheme;
}

}  // namespace

bool is_app_origin(std::string_view uri) {
  constexpr std::string_view kOrigin = "app://main";
  if (uri.size() < kOrigin.size()) return false;
  std::string head(uri.substr(0, kOrigin.size()));
  std::transform(head.begin(), head.end(), head.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (head != kOrigin) return false;
  if (uri.size() == kOrigin.size()) return true;
  const char next = uri[kOrigin.size()];
  return next == '/' || next == '?' || next == '#';
}

bool is_external_link(std::string_view uri) {
  static constexpr std::array<std::string_view, 4> kSchemes{"http", "https", "mailto", "tel"};
  const auto scheme = lower_scheme(uri);
  return std::find(kSchemes.begin(), kSchemes.end(), scheme) != kSchemes.end();
}

NavigationVerdict judge_navigation(std::string_view uri, bool opens_new_window) {
  if (is_app_origin(uri)) return opens_new_window ? NavigationVerdict::Block : NavigationVerdict::Load;
  // WebDriver sessions start on a blank page; it carries no content and no bridge.
  if (uri == "about:blank") return opens_new_window ? NavigationVerdict::Block : NavigationVerdict::Load;
  if (is_external_link(uri)) return NavigationVerdict::OpenExternally;
  return NavigationVerdict::Block;
}

}  // namespace vorlith::security
