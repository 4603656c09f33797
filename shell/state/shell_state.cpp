#include "shell/state/shell_state.h"

namespace vorlith::state {

void set_planner_menu_active(PlannerMenuState& state, bool active) {
  state.active.store(active);
  std::vector<MenuItemPtr> items;
  {
    std::lock_guard lock(state.items_mutex);
    items = state.items;
  }
  for (const auto& item : items) {
    try {
      item->set_enabled(active);
    } catch (...) {
      // The remaining items must still follow the page.
    }
  }
}

}  // namespace vorlith::state
