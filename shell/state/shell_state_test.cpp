/*
 * Checks that set_planner_menu_active stores the flag and reaches every item around one whose
 * set_enabled throws, both when enabling and when disabling.
 */
#include "shell/state/shell_state.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace vorlith::state {
namespace {

// Records the last enabled value or, when broken, throws instead, so the catch in
// set_planner_menu_active is exercised.
class FakeItem final : public MenuItemHandle {
 public:
  explicit FakeItem(bool broken = false) : broken_(broken) {}
  void set_enabled(bool value) override {
    if (broken_) throw std::runtime_error("gone");
    enabled = value;
  }
  void set_accelerator(const std::optional<std::string>&) override {}
  bool enabled = false;

 private:
  bool broken_;
};

TEST(PlannerMenuState, OneFailingItemNeverStopsTheOthers) {
  PlannerMenuState state;
  auto first = std::make_shared<FakeItem>();
  auto broken = std::make_shared<FakeItem>(true);
  auto last = std::make_shared<FakeItem>();
  // The broken item sits in the middle, so the test shows that the item after a failure is still
  // updated.
  state.items = {first, broken, last};
  set_planner_menu_active(state, true);
  EXPECT_TRUE(state.active.load());
  EXPECT_TRUE(first->enabled);
  EXPECT_TRUE(last->enabled);
  set_planner_menu_active(state, false);
  EXPECT_FALSE(state.active.load());
  EXPECT_FALSE(first->enabled);
  EXPECT_FALSE(last->enabled);
}

}  // namespace
}  // namespace vorlith::state
