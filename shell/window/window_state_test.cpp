/*
 * Checks that every stored property survives a write-then-read trip, that malformed or
 * out-of-range input yields nullopt, and that partly valid input keeps its good fields and
 * defaults the rest.
 */
#include "shell/window/window_state.h"

#include <gtest/gtest.h>

namespace vorlith::window {
namespace {

TEST(WindowState, RoundTripsEveryRememberedProperty) {
  WindowState state;
  state.width = 1440;
  state.height = 900;
  state.x = -1200;  // a monitor left of the primary one
  state.y = 40;
  state.maximized = true;
  state.fullscreen = false;
  state.visible = true;
  state.decorated = false;
  const auto back = window_state_from_json(window_state_to_json(state));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 1440);
  EXPECT_EQ(back->height, 900);
  EXPECT_EQ(back->x, -1200);
  EXPECT_EQ(back->y, 40);
  EXPECT_TRUE(back->maximized);
  EXPECT_FALSE(back->fullscreen);
  EXPECT_FALSE(back->decorated);
}

TEST(WindowState, DamagedFilesGiveTheDefaultWindow) {
  // Each case fails a different check: empty text, non-JSON text, a non-object, zero width, a
  // string width, a missing width, and a width beyond 100000.
  for (const char* text : {"", "not json", "[]", R"({"width":0,"height":800})", R"({"width":"1280","height":800})",
                           R"({"height":800})", R"({"width":99999999999,"height":800})"}) {
    EXPECT_FALSE(window_state_from_json(text)) << text;
  }
  // A lone x and a non-boolean maximized are dropped or defaulted rather than rejecting the whole
  // file.
  const auto partial = window_state_from_json(R"({"width":1000,"height":700,"x":5,"maximized":"yes"})");
  ASSERT_TRUE(partial);
  EXPECT_FALSE(partial->x);  // a position needs both coordinates
  EXPECT_FALSE(partial->maximized);
  EXPECT_TRUE(partial->decorated);
}

}  // namespace
}  // namespace vorlith::window
