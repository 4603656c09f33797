#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "shell/assets/asset_table.h"
#include "vorlith/content_security_policy.h"

namespace vorlith::assets {
namespace {

// The policy a page can carry in its own HTML: the shell's, less what only a
// header may say.
std::string meta_policy(const std::string& policy) {
  static const std::regex header_only(R"((^|; )frame-ancestors [^;]*)");
  auto page = std::regex_replace(policy, header_only, "");
  if (page.rfind("; ", 0) == 0) page.erase(0, 2);
  return page;
}

// Every page of the built interface runs under the policy the shell sends: the
// two come from one file, and a page carrying another would be a second policy
// nobody reviews.
TEST(PagePolicy, EveryEmbeddedPageCarriesTheShellsPolicy) {
  const std::string expected = meta_policy(security::kContentSecurityPolicy);
  EXPECT_NE(expected.find("script-src 'self'"), std::string::npos);
  EXPECT_EQ(expected.find("frame-ancestors"), std::string::npos);
  static const std::regex meta(R"re(<meta http-equiv="Content-Security-Policy" content="([^"]*)")re");
  int pages = 0;
  const auto& table = embedded_assets();
  for (const auto& entry : table.entries()) {
    const std::string path = entry.path;
    if (!path.ends_with(".html")) continue;
    ++pages;
    const auto html = table.content(entry);
    std::smatch found;
    ASSERT_TRUE(std::regex_search(html, found, meta)) << path;
    EXPECT_EQ(found[1].str(), expected) << path;
  }
  EXPECT_GE(pages, 2);  // the planner and the fallback page at least
}

}  // namespace
}  // namespace vorlith::assets
