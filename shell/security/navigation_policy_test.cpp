/*
 * Table-driven tests for judge_navigation and is_app_origin. Each case builds a NavigationRequest,
 * with automation off except in the blank-page test. They check the verdict, the canonical URI for
 * other spellings of the origin, and the exact origin match the bridge relies on.
 */
#include "shell/security/navigation_policy.h"

#include <gtest/gtest.h>

namespace vorlith::security {
namespace {

using V = NavigationVerdict;

TEST(NavigationPolicy, OnlyTheAppOriginLoadsAndClickedLinksGoToTheSystem) {
  struct Case {
    const char* uri;
    bool new_window;
    bool gesture;
    V verdict;
  };
  const Case cases[] = {
      {"app://main/planner", false, false, V::Load},
      {"app://main", false, false, V::Load},
      {"app://main/planner", true, true, V::Block},
      {"app://main.evil.example/x", false, true, V::Block},
      {"app://mainframe/x", false, true, V::Block},
      {"https://example.com/", false, true, V::OpenExternally},
      {"http://example.com/", true, true, V::OpenExternally},
      {"mailto:writer@example.com", true, true, V::OpenExternally},
      {"tel:+441234", false, true, V::OpenExternally},
      // Without a click: a location assignment, a meta refresh, window.open from a timer.
      {"https://example.com/", false, false, V::Block},
      {"https://example.com/", true, false, V::Block},
      {"mailto:writer@example.com", false, false, V::Block},
      {"file:///etc/passwd", false, true, V::Block},
      {"javascript:alert(1)", false, true, V::Block},
      {"data:text/html,<script>", false, true, V::Block},
      {"ftp://example.com/", false, true, V::Block},
      {"", false, true, V::Block},
  };
  for (const auto& c : cases) {
    // The fourth field is automation. Keeping it false tests every case as an ordinary window.
    const auto decision = judge_navigation({c.uri, c.new_window, c.gesture, false});
    EXPECT_EQ(decision.verdict, c.verdict) << c.uri << " new window " << c.new_window << " gesture " << c.gesture;
  }
}

TEST(NavigationPolicy, BlankPageOnlyForAutomation) {
  // The fields are uri, opens_new_window, user_gesture, automation. Only automation without a new
  // window loads the blank page; a gesture alone does not.
  EXPECT_EQ(judge_navigation({"about:blank", false, false, true}).verdict, V::Load);
  EXPECT_EQ(judge_navigation({"about:blank", false, true, false}).verdict, V::Block);
  EXPECT_EQ(judge_navigation({"about:blank", false, false, false}).verdict, V::Block);
  EXPECT_EQ(judge_navigation({"about:blank", true, false, true}).verdict, V::Block);
}

TEST(NavigationPolicy, OtherSpellingsOfTheOriginLoadTheCanonicalPage) {
  struct Case {
    const char* uri;
    const char* canonical;
  };
  const Case cases[] = {
      {"APP://MAIN/planner", "app://main/planner"},
      {"App://Main/help?x=1#Top", "app://main/help?x=1#Top"},  // path, query and fragment keep their case
      {"app://MAIN", "app://main"},
  };
  for (const auto& c : cases) {
    const auto decision = judge_navigation({c.uri, false, false, false});
    EXPECT_EQ(decision.verdict, V::LoadCanonical) << c.uri;
    EXPECT_EQ(decision.uri, c.canonical) << c.uri;
    // A redirected spelling must still fail the bridge check, because is_app_origin compares the
    // canonical form with the input as written.
    EXPECT_FALSE(is_app_origin(c.uri)) << "the bridge answers only the canonical origin: " << c.uri;
  }
  // A non-canonical spelling enters the app branch, where the new-window block is checked before
  // LoadCanonical.
  EXPECT_EQ(judge_navigation({"APP://MAIN/planner", true, true, false}).verdict, V::Block);
}

TEST(NavigationPolicy, BridgeOriginCheckIsExact) {
  EXPECT_TRUE(is_app_origin("app://main/planner/index.html"));
  // ":80" follows the host directly, so canonical_app_uri rejects it before any comparison of the
  // whole string.
  EXPECT_FALSE(is_app_origin("app://main:80/"));
  EXPECT_FALSE(is_app_origin("app://mai"));
  EXPECT_FALSE(is_app_origin("https://main/"));
  EXPECT_FALSE(is_app_origin("about:srcdoc"));
}

}  // namespace
}  // namespace vorlith::security
