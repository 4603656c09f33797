/*
 * Checks that parse and format bring different spellings to one canonical text, and that empty
 * parts, unknown modifiers or keys, F25, a doubled '+' and a non-ASCII key are all refused.
 */
#include "shell/menu/accelerator.h"

#include <gtest/gtest.h>

namespace vorlith::menu {
namespace {

TEST(Accelerator, ParsesAndFormatsCanonically) {
  const std::vector<std::pair<const char*, const char*>> cases{
      {"CmdOrCtrl+Alt+Shift+C", "CmdOrCtrl+Alt+Shift+C"},
      {"CmdOrCtrl+Shift+Alt+C", "CmdOrCtrl+Alt+Shift+C"},  // modifier order does not matter
      {"cmdorctrl+shift+k", "CmdOrCtrl+Shift+K"},
      {"Ctrl+1", "CmdOrCtrl+1"},  // the same Control key here
      {"CmdOrCtrl+Alt+Left", "CmdOrCtrl+Alt+Left"},
      {"CmdOrCtrl+comma", "CmdOrCtrl+Comma"},
      {"Shift+F5", "Shift+F5"},
      {"CmdOrCtrl+Return", "CmdOrCtrl+Enter"},
  };
  // A failed parse stops the test at once, since the formatted text could not be compared.
  for (const auto& [text, canonical] : cases) {
    const auto parsed = parse_accelerator(text);
    ASSERT_TRUE(parsed) << text;
    EXPECT_EQ(format_accelerator(*parsed), canonical) << text;
  }
}

TEST(Accelerator, RefusesWhatTheMenuCannotShow) {
  for (const char* text :
       {"", "CmdOrCtrl+", "+K", "Hyper+K", "CmdOrCtrl+Alt+Banana", "CmdOrCtrl+F25", "CmdOrCtrl++", "CmdOrCtrl+é"}) {
    EXPECT_FALSE(parse_accelerator(text)) << text;
  }
}

}  // namespace
}  // namespace vorlith::menu
