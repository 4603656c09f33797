#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace vorlith::security {

using Clock = std::chrono::steady_clock;

// How long after a real click or key press the page may still act on it: enough
// for a page to answer the click, too short for script to save one up.
inline constexpr std::chrono::milliseconds kGestureWindow{3000};

// The user's input as the shell saw it arrive at the web view: only the toolkit's
// own button and key events count (script in the page cannot make those).
struct GestureState {
  std::optional<Clock::time_point> last_input;
  // When a gesture was last spent on something it allows: one click opens one link.
  std::optional<Clock::time_point> last_spent;
};

enum class GestureVerdict {
  Allowed,
  NoGesture,    // no input at all yet, or the last one was already spent
  TooLongAgo,   // the last input is older than kGestureWindow
};

GestureVerdict judge_gesture(const GestureState& state, Clock::time_point now);

// Records input and spends it; the rules are judge_gesture's.
class UserGestures {
 public:
  void record_input(Clock::time_point when) { state_.last_input = when; }
  // Allowed verdicts spend the gesture.
  GestureVerdict spend(Clock::time_point now);

 private:
  GestureState state_;
};

}  // namespace vorlith::security
