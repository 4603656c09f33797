#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlith::menu {

// Actions the toolkit performs itself; they never reach the page.
enum class Standard { About, Quit, Undo, Redo, Cut, Copy, Paste, SelectAll, FullScreen, Minimize, Zoom };

enum class Availability { Always, PlannerOnly };

// Where a custom item's choice goes: a window event, or a route for "host-navigate".
struct Route {
  std::string event;   // e.g. "host-file-new"; "host-navigate" for navigation
  std::string detail;  // the route or language code; empty when the event has none
  // New Project, Open… and Add ▸ Board go to the planner instead while it is not shown.
  bool planner_when_inactive = false;
};

struct MenuNode {
  enum class Kind { Item, Standard, Separator, Submenu };
  Kind kind = Kind::Item;
  std::string label;
  std::string id;                 // custom items
  std::string fixed_accelerator;  // custom items with a fixed accelerator
  std::string shortcut_field;     // custom items whose accelerator the user configures
  Availability availability = Availability::Always;
  Route route;
  Standard standard = Standard::About;
  std::vector<MenuNode> children;  // submenus and top-level menus
};

// The whole menu bar, left to right, as one declarative table.
const std::vector<MenuNode>& menu_bar();

// Every custom item in menu order (submenus flattened).
std::vector<const MenuNode*> custom_items();

// The constant script that dispatches the item's event, or nullopt for an id with
// no route. Only table constants ever enter a script.
std::optional<std::string> menu_event_script(std::string_view id, bool planner_active);

}  // namespace vorlith::menu
