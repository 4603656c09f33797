#include "shell/files/app_dirs.h"

#include <gtest/gtest.h>

#include "shell/testing/temp_folder.h"

namespace vorlith::files {
namespace {

namespace fs = std::filesystem;

// The page-process guard must be found wherever the program lies: a missing one
// leaves the bridge closed and the window without its features.
TEST(WebExtensionsFolder, FollowsTheProgramInstalledOrInItsBuildFolder) {
  testing::TempFolder root;
  const auto installed_program = root / "usr/bin/vorlith";
  fs::create_directories(root / "usr/lib/vorlith/web-extensions");
  EXPECT_EQ(web_extensions_folder(installed_program), root / "usr/lib/vorlith/web-extensions");

  const auto built_program = root / "build/shell/vorlith";
  EXPECT_EQ(web_extensions_folder(built_program), root / "build/shell/web-extensions");
}

}  // namespace
}  // namespace vorlith::files
