/*
 * Tests judge_gesture against fixed time points and UserGestures over a sequence of record and
 * spend calls. The window is inclusive at exactly kGestureWindow. One millisecond later, or a
 * clock behind the click, gives TooLongAgo, and a spend at or after the last input blocks reuse.
 */
#include "shell/security/user_gesture.h"

#include <gtest/gtest.h>

namespace vorlith::security {
namespace {

using std::chrono::milliseconds;

TEST(UserGesture, OnlyARecentUnspentClickOrKeyPressAllows) {
  // One hour past the clock's epoch, so subtracting 500 ms still gives a valid time point.
  const Clock::time_point click{std::chrono::hours(1)};
  const struct {
    const char* story;
    GestureState state;
    Clock::time_point now;
    GestureVerdict verdict;
  } cases[] = {
      {"no input yet", {}, click, GestureVerdict::NoGesture},
      {"just clicked", {click, std::nullopt}, click + milliseconds(40), GestureVerdict::Allowed},
      {"at the end of the window", {click, std::nullopt}, click + kGestureWindow, GestureVerdict::Allowed},
      {"after the window", {click, std::nullopt}, click + kGestureWindow + milliseconds(1), GestureVerdict::TooLongAgo},
      {"the clock went back", {click, std::nullopt}, click - milliseconds(1), GestureVerdict::TooLongAgo},
      {"that click already opened a link", {click, click + milliseconds(5)}, click + milliseconds(9),
       GestureVerdict::NoGesture},
      {"a new click after a spent one", {click, click - milliseconds(500)}, click + milliseconds(9),
       GestureVerdict::Allowed},
  };
  for (const auto& c : cases) EXPECT_EQ(judge_gesture(c.state, c.now), c.verdict) << c.story;
}

TEST(UserGesture, OneClickIsSpentOnce) {
  UserGestures gestures;
  const Clock::time_point click{std::chrono::hours(1)};
  EXPECT_EQ(gestures.spend(click), GestureVerdict::NoGesture);
  gestures.record_input(click);
  EXPECT_EQ(gestures.spend(click + milliseconds(10)), GestureVerdict::Allowed);
  // The spend at +10 ms set last_spent past the click at +0, so nothing unspent remains until the
  // next record_input.
  EXPECT_EQ(gestures.spend(click + milliseconds(20)), GestureVerdict::NoGesture);
  gestures.record_input(click + milliseconds(30));
  EXPECT_EQ(gestures.spend(click + milliseconds(40)), GestureVerdict::Allowed);
}

}  // namespace
}  // namespace vorlith::security
