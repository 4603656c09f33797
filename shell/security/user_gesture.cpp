#include "shell/security/user_gesture.h"

namespace vorlith::security {

GestureVerdict judge_gesture(const GestureState& state, Clock::time_point now) {
  if (!state.last_input) return GestureVerdict::NoGesture;
  if (state.last_spent && *state.last_spent >= *state.last_input) return GestureVerdict::NoGesture;
  // A clock that went backwards is no evidence of a recent click either.
  if (now < *state.last_input || now - *state.last_input > kGestureWindow) return GestureVerdict::TooLongAgo;
  return GestureVerdict::Allowed;
}

GestureVerdict UserGestures::spend(Clock::time_point now) {
  const GestureVerdict verdict = judge_gesture(state_, now);
  if (verdict == GestureVerdict::Allowed) state_.last_spent = now;
  return verdict;
}

}  // namespace vorlith::security
