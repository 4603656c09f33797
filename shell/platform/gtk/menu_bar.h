#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "shell/menu/menu_table.h"
#include "shell/menu/shortcuts_config.h"
#include "shell/state/shell_state.h"

namespace vorlith::gtk {

struct MenuActions {
  std::function<void(const std::string& id)> custom;
  std::function<void(menu::Standard)> standard;
};

struct BuiltMenu {
  GtkWidget* bar = nullptr;
  std::vector<state::MenuItemPtr> planner_items;                 // menu order
  std::map<std::string, state::MenuItemPtr> configurable_items;  // by menu id
};

// Builds the native menu bar from the menu table, with the configured
// accelerators already in place. Throws std::runtime_error when an item cannot be
// created: the application does not start without its menu.
BuiltMenu build_menu_bar(GtkWindow* window, const MenuActions& actions, const menu::ShortcutsConfig& shortcuts);

}  // namespace vorlith::gtk
