#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "shell/menu/shortcuts_config.h"

namespace vorlith::state {

// A native menu item as the state records hold it; the toolkit side implements it.
class MenuItemHandle {
 public:
  virtual ~MenuItemHandle() = default;
  virtual void set_enabled(bool enabled) = 0;
  virtual void set_accelerator(const std::optional<std::string>& accelerator) = 0;
};

using MenuItemPtr = std::shared_ptr<MenuItemHandle>;

struct PlannerMenuState {
  std::mutex items_mutex;
  std::vector<MenuItemPtr> items;  // planner-only items, in menu order
  std::atomic<bool> active{false};
};

// Three independent mutexes, never held together: each operation copies what it
// needs under one lock and releases it before taking the next.
struct ShortcutsState {
  std::mutex items_mutex;
  std::map<std::string, MenuItemPtr> items;  // configurable items by menu id
  std::mutex config_mutex;
  menu::ShortcutsConfig config = menu::ShortcutsConfig::defaults();
  std::mutex path_mutex;
  std::string path;
};

// Records the planner page's presence and enables or disables every planner-only
// item to match; one failing item never stops the others.
void set_planner_menu_active(PlannerMenuState& state, bool active);

}  // namespace vorlith::state
