#include "shell/security/navigation_policy.h"

#include <gtest/gtest.h>

namespace vorlith::security {
namespace {

TEST(NavigationPolicy, OnlyTheAppOriginLoadsAndLinksOutGoToTheSystem) {
  struct Case {
    const char* uri;
    bool new_window;
    NavigationVerdict verdict;
  };
  const Case cases[] = {
      {"app://main/planner", false, NavigationVerdict::Load},
      {"app://main", false, NavigationVerdict::Load},
      {"APP://MAIN/help?x=1", false, NavigationVerdict::Load},
      {"app://main/planner", true, NavigationVerdict::Block},
      {"app://main.evil.example/x", false, NavigationVerdict::Block},
      {"app://mainframe/x", false, NavigationVerdict::Block},
      {"https://example.com/", false, NavigationVerdict::OpenExternally},
      {"http://example.com/", true, NavigationVerdict::OpenExternally},
      {"mailto:writer@example.com", true, NavigationVerdict::OpenExternally},
      {"tel:+441234", false, NavigationVerdict::OpenExternally},
      {"file:///etc/passwd", false, NavigationVerdict::Block},
      {"javascript:alert(1)", false, NavigationVerdict::Block},
      {"data:text/html,<script>", false, NavigationVerdict::Block},
      {"ftp://example.com/", false, NavigationVerdict::Block},
      {"", false, NavigationVerdict::Block},
  };
  for (const auto& c : cases) EXPECT_EQ(judge_navigation(c.uri, c.new_window), c.verdict) << c.uri;
}

TEST(NavigationPolicy, BridgeOriginCheckIsExact) {
  EXPECT_TRUE(is_app_origin("app://main/planner/index.html"));
  EXPECT_FALSE(is_app_origin("app://main:80/"));
  EXPECT_FALSE(is_app_origin("app://mai"));
  EXPECT_FALSE(is_app_origin("https://main/"));
}

}  // namespace
}  // namespace vorlith::security
