/*
 * Classifies URIs for the main web view. A case-insensitive prefix test against the app origin
 * yields its canonical spelling, and a scheme test picks out links for the system handler.
 * judge_navigation combines these with the request's new-window, gesture and automation flags into
 * one verdict. The origin check runs first, so an app URI never reaches the blank-page or
 * external-link rules.
 */
#include "shell/security/navigation_policy.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace vorlith::security {

namespace {

constexpr std::string_view kAppOrigin = "app://main";

// Each byte goes through unsigned char before std::tolower, because passing a negative char value
// to it is undefined.
std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The scheme is everything before the first colon, in lower case. A URI with no colon yields an
// empty scheme, which matches none of the external schemes.
std::string lower_scheme(std::string_view uri) {
  const auto colon = uri.find(':');
  if (colon == std::string_view::npos) return {};
  return lower(uri.substr(0, colon));
}

}  // namespace

std::optional<std::string> canonical_app_uri(std::string_view uri) {
  if (uri.size() < kAppOrigin.size() || lower(uri.substr(0, kAppOrigin.size())) != kAppOrigin) return std::nullopt;
  const std::string_view rest = uri.substr(kAppOrigin.size());
  // The host must end here: "app://mainframe" and "app://main:80" are not the origin.
  if (!rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#') return std::nullopt;
  return std::string(kAppOrigin) + std::string(rest);
}

bool is_app_origin(std::string_view uri) {
  const auto canonical = canonical_app_uri(uri);
  return canonical && *canonical == uri;
}

bool is_external_link(std::string_view uri) {
  static constexpr std::array<std::string_view, 4> kSchemes{"http", "https", "mailto", "tel"};
  const auto scheme = lower_scheme(uri);
  return std::find(kSchemes.begin(), kSchemes.end(), scheme) != kSchemes.end();
}

NavigationDecision judge_navigation(const NavigationRequest& request) {
  const std::string_view uri = request.uri;
  if (const auto canonical = canonical_app_uri(uri)) {
    // An app page asking for a new window is blocked even with a gesture, so app pages open only
    // in the one view.
    if (request.opens_new_window) return {NavigationVerdict::Block, {}};
    if (*canonical == uri) return {NavigationVerdict::Load, {}};
    return {NavigationVerdict::LoadCanonical, *canonical};
  }
  // WebDriver sessions start on a blank page; outside them a blank page is only
  // the page emptying the window.
  if (uri == "about:blank" && request.automation && !request.opens_new_window) return {NavigationVerdict::Load, {}};
  // Without user_gesture even an https link is blocked.
  if (is_external_link(uri) && request.user_gesture) return {NavigationVerdict::OpenExternally, {}};
  return {NavigationVerdict::Block, {}};
}

}  // namespace vorlith::security
