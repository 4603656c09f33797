#pragma once

namespace vorlith::window {

// What to do when the window is asked to close (close button, Quit).
enum class CloseDecision {
  Close,    // nothing is unsaved, or the user already answered
  AskPage,  // the page intercepts closing: it asks about its unsaved work itself
  AskUser,  // the page cannot answer (it is loading, or its script died): ask natively
};

// Keeps what the shell knows about closing the window safely. The page's close
// interception is dropped on every load and only returns once the new page's
// script runs; in between, the last unsaved state the page reported still
// describes the writer's work (the working copy survives the load), so a close
// request then must ask rather than lose it.
class CloseGuard {
 public:
  // window_intercept_close from the page.
  void set_page_intercepts(bool intercepts) { page_intercepts_ = intercepts; }
  // The page's report of whether the open project has unsaved changes.
  void set_page_unsaved(bool unsaved) { page_unsaved_ = unsaved; }
  // A new page started loading or the page's process died: its interception is
  // gone, its last report is kept.
  void page_reset() { page_intercepts_ = false; }

  bool page_intercepts() const { return page_intercepts_; }
  bool page_unsaved() const { return page_unsaved_; }

  CloseDecision decide() const;

 private:
  bool page_intercepts_ = false;
  bool page_unsaved_ = false;
};

}  // namespace vorlith::window
