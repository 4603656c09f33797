/*
 * Drives CloseGuard through scripted sequences of page reports and checks the final decision. Each
 * named step is applied in order to a fresh guard. A second test checks that repeated resets clear
 * only the interception.
 */
#include "shell/window/close_guard.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vorlith::window {
namespace {

using Step = std::function<void(CloseGuard&)>;
// Each step stands for a page message or a load. reloads covers both a new load and a process
// death, since both call page_reset.
const Step intercepts = [](CloseGuard& g) { g.set_page_intercepts(true); };
const Step releases = [](CloseGuard& g) { g.set_page_intercepts(false); };
const Step unsaved = [](CloseGuard& g) { g.set_page_unsaved(true); };
const Step saved = [](CloseGuard& g) { g.set_page_unsaved(false); };
const Step reloads = [](CloseGuard& g) { g.page_reset(); };

struct Case {
  std::string story;
  std::vector<Step> steps;
  CloseDecision expected;
};

TEST(CloseGuard, DecidesFromWhatThePageLastSaid) {
  const std::vector<Case> cases = {
      {"a fresh window with nothing reported closes", {}, CloseDecision::Close},
      {"a page that intercepts is asked", {intercepts}, CloseDecision::AskPage},
      {"a page that intercepts is asked even with unsaved work", {unsaved, intercepts}, CloseDecision::AskPage},
      {"a page loading after an unsaved edit cannot answer: ask natively", {intercepts, unsaved, reloads},
       CloseDecision::AskUser},
      {"the page's process died with unsaved work: ask natively", {unsaved, intercepts, reloads},
       CloseDecision::AskUser},
      {"loading after a save closes without a question", {intercepts, unsaved, saved, reloads}, CloseDecision::Close},
      {"the new page intercepts again: it is asked", {intercepts, unsaved, reloads, intercepts},
       CloseDecision::AskPage},
      {"a page that gave the close button back with unsaved work: ask natively", {intercepts, unsaved, releases},
       CloseDecision::AskUser},
  };
  // A fresh guard per case keeps one story's flags from leaking into the next.
  for (const auto& c : cases) {
    CloseGuard guard;
    for (const auto& step : c.steps) step(guard);
    EXPECT_EQ(guard.decide(), c.expected) << c.story;
  }
}

TEST(CloseGuard, KeepsTheUnsavedReportAcrossLoads) {
  CloseGuard guard;
  guard.set_page_intercepts(true);
  guard.set_page_unsaved(true);
  // A second reset must not clear the unsaved report either.
  guard.page_reset();
  guard.page_reset();
  EXPECT_FALSE(guard.page_intercepts());
  EXPECT_TRUE(guard.page_unsaved());
}

}  // namespace
}  // namespace vorlith::window
