/*
 * Pins the menu table down: the order of the ten top-level menus, unique ids, the counts of
 * planner-only and configurable items, the match between configurable items and shortcut_fields(),
 * the exact scripts chosen ids produce, and that no route text carries characters that could break
 * out of a script string.
 */
#include "shell/menu/menu_table.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "shell/menu/shortcuts_config.h"

namespace vorlith::menu {
namespace {

TEST(MenuTable, TopLevelMenusInOrder) {
  std::vector<std::string> labels;
  for (const auto& node : menu_bar()) labels.push_back(node.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"Vorlith", "File", "Edit", "Add", "View", "Characters", "Navigate",
                                              "Tools", "Window", "Help"}));
}

// Each custom item needs a unique id and a non-empty event, and may never have both a fixed
// accelerator and a configurable field; the totals of 53 planner-only and 32 configurable items
// change only when the table does.
TEST(MenuTable, CountsAndIdsAreExact) {
  std::set<std::string> ids;
  int planner_only = 0;
  int configurable = 0;
  for (const auto* item : custom_items()) {
    EXPECT_TRUE(ids.insert(item->id).second) << "duplicate id " << item->id;
    if (item->availability == Availability::PlannerOnly) ++planner_only;
    if (!item->shortcut_field.empty()) ++configurable;
    EXPECT_FALSE(!item->fixed_accelerator.empty() && !item->shortcut_field.empty()) << item->id;
    EXPECT_FALSE(item->route.event.empty()) << item->id;
  }
  EXPECT_EQ(planner_only, 53);
  EXPECT_EQ(configurable, 32);
}

// Two-way check: the table has exactly kShortcutCount configurable items, and each entry of
// shortcut_fields names through menu_id the item whose field equals its own name.
TEST(MenuTable, EveryConfigurableFieldDrivesExactlyItsItem) {
  std::map<std::string, std::string> field_of_item;
  for (const auto* item : custom_items()) {
    if (!item->shortcut_field.empty()) field_of_item[item->id] = item->shortcut_field;
  }
  ASSERT_EQ(field_of_item.size(), kShortcutCount);
  for (const auto& field : shortcut_fields()) {
    EXPECT_EQ(field_of_item[std::string(field.menu_id)], field.name) << field.menu_id;
  }
}

// Covers the planner redirect in both states, navigation routes, a language detail and plain
// events.
TEST(MenuTable, RoutesGiveTheExactScripts) {
  struct Case {
    const char* id;
    bool active;
    const char* script;
  };
  const Case cases[] = {
      {"file-new", true, "window.dispatchEvent(new CustomEvent('host-file-new'))"},
      {"file-new", false, "window.dispatchEvent(new CustomEvent('host-navigate',{detail:'/planner'}))"},
      {"file-open", false, "window.dispatchEvent(new CustomEvent('host-navigate',{detail:'/planner'}))"},
      {"add-board", true, "window.dispatchEvent(new CustomEvent('host-file-new'))"},
      {"add-board", false, "window.dispatchEvent(new CustomEvent('host-navigate',{detail:'/planner'}))"},
      {"file-save", false, "window.dispatchEvent(new CustomEvent('host-file-save'))"},
      {"file-story-bible", true, "window.dispatchEvent(new CustomEvent('host-file-bible'))"},
      {"nav-atlas", true, "window.dispatchEvent(new CustomEvent('host-navigate',{detail:'/vorlith'}))"},
      {"nav-index", true, "window.dispatchEvent(new CustomEvent('host-navigate',{detail:'/archive'}))"},
      {"view-dashboard", true, "window.dispatchEvent(new CustomEvent('host-navigate',{detail:'/planner/dashboard'}))"},
      {"lang-en-us", true, "window.dispatchEvent(new CustomEvent('host-set-language',{detail:'en-US'}))"},
      {"lang-more", true, "window.dispatchEvent(new CustomEvent('host-spell-languages'))"},
      {"char-cmm-tree", true, "window.dispatchEvent(new CustomEvent('host-cmm-tree'))"},
      {"demo-glass-key", true, "window.dispatchEvent(new CustomEvent('host-demo-glass-key'))"},
      {"help-probe", true, "window.dispatchEvent(new CustomEvent('host-probe-search'))"},
  };
  for (const auto& c : cases) EXPECT_EQ(menu_event_script(c.id, c.active), c.script) << c.id;
  EXPECT_FALSE(menu_event_script("no-such-item", true));
  // An id written as script is only compared, never copied into the output, so it finds nothing.
  EXPECT_FALSE(menu_event_script("window.close()", true));
}

TEST(MenuTable, ScriptsHoldOnlyPlainNames) {
  // Routes are table constants; none may carry a quote or markup into a script.
  for (const auto* item : custom_items()) {
    for (const auto& text : {item->route.event, item->route.detail}) {
      // Single and double quotes, backslash, angle brackets, parentheses and semicolons are all
      // refused in both event and detail.
      EXPECT_EQ(text.find_first_of("'\"\\<>();"), std::string::npos) << item->id;
    }
  }
}

}  // namespace
}  // namespace vorlith::menu
