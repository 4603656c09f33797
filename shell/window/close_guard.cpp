/*
 * Maps the guard's two flags to a decision; the page's interception takes precedence over the
 * unsaved flag.
 */
#include "shell/window/close_guard.h"

namespace vorlith::window {

CloseDecision CloseGuard::decide() const {
  if (page_intercepts_) return CloseDecision::AskPage;
  return page_unsaved_ ? CloseDecision::AskUser : CloseDecision::Close;
}

}  // namespace vorlith::window
