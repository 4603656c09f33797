/*
 * Builds the whole menu bar once as a static tree of MenuNode values and turns a chosen item id
 * into the JavaScript that dispatches its window event. Small helpers fill in custom items,
 * navigation items, toolkit standard actions, separators and submenus; build() assembles them in
 * menu order. menu_bar() keeps the result for the life of the process, custom_items() flattens it,
 * and menu_event_script() looks an id up in that flat list. A script is made only from route
 * strings in this table; the id passed in is only compared.
 */
#include "shell/menu/menu_table.h"

#include <functional>

namespace vorlith::menu {

namespace {

using Kind = MenuNode::Kind;
// Short aliases keep each table row on one line: P marks PlannerOnly items, A marks Always items.
constexpr auto P = Availability::PlannerOnly;
constexpr auto A = Availability::Always;

// A custom item that dispatches event; fixed holds a built-in accelerator text and field names the
// user-configured shortcut setting, and the tests expect at most one of the two to be set.
MenuNode item(std::string label, std::string id, Availability availability, std::string event, std::string fixed = {},
              std::string field = {}) {
  MenuNode node;
  node.label = std::move(label);
  node.id = std::move(id);
  node.availability = availability;
  node.route.event = std::move(event);
  node.fixed_accelerator = std::move(fixed);
  node.shortcut_field = std::move(field);
  return node;
}

// A navigation item always dispatches "host-navigate" with the route path as its detail and takes
// no fixed accelerator.
MenuNode nav(std::string label, std::string id, Availability availability, std::string path, std::string field = {}) {
  MenuNode node = item(std::move(label), std::move(id), availability, "host-navigate", {}, std::move(field));
  node.route.detail = std::move(path);
  return node;
}

// Sets the flag that makes menu_event_script send the "/planner" route instead of the item's own
// event while the planner is not active.
MenuNode opens_planner(MenuNode node) {
  node.route.planner_when_inactive = true;
  return node;
}

// Standard actions carry no id and no route, so custom_items skips them and they never produce a
// script.
MenuNode standard(Standard which, std::string label) {
  MenuNode node;
  node.kind = Kind::Standard;
  node.standard = which;
  node.label = std::move(label);
  return node;
}

MenuNode separator() {
  MenuNode node;
  node.kind = Kind::Separator;
  return node;
}

// custom_items descends into children, so items nested in submenus such as Templates or Set
// Language are still found by id.
MenuNode submenu(std::string label, std::vector<MenuNode> children) {
  MenuNode node;
  node.kind = Kind::Submenu;
  node.label = std::move(label);
  node.children = std::move(children);
  return node;
}

// Called only from menu_bar. Ids must be unique across the whole tree because lookup stops at the
// first match, and event and detail text must hold no quote because dispatch_script places it
// inside single quotes.
std::vector<MenuNode> build() {
  // Services, Hide, Hide Others and Show All have no meaning on Linux and are left out.
  return {
      submenu("Vorlith",
              {
                  standard(Standard::About, "About Vorlith"),
                  separator(),
                  nav("Account Settings", "account-settings", A, "/account"),
                  item("Sign Out", "sign-out", A, "host-sign-out"),
                  separator(),
                  standard(Standard::Quit, "Quit Vorlith"),
              }),
      submenu("File",
              {
                  opens_planner(item("New Project", "file-new", A, "host-file-new", "CmdOrCtrl+N")),
                  item("Close Project", "file-close", P, "host-file-close"),
                  separator(),
                  opens_planner(item("Open…", "file-open", A, "host-file-open", "CmdOrCtrl+O")),
                  item("Import MultiMarkdown / OPML…", "file-import", P, "host-file-import"),
                  separator(),
                  item("Save", "file-save", P, "host-file-save", "CmdOrCtrl+S"),
                  item("Save As…", "file-save-as", P, "host-file-save-as", "CmdOrCtrl+Shift+S"),
                  item("Save for Collaboration…", "file-save-collab", P, "host-file-save-collab"),
                  item("Merge Story…", "file-merge", P, "host-file-merge"),
                  separator(),
                  item("Export…", "file-export", P, "host-file-export", {}, "file_export"),
                  item("Story Bible…", "file-story-bible", P, "host-file-bible"),
                  separator(),
                  item("Take a Tour", "file-tour", P, "host-tour"),
                  separator(),
                  submenu("Templates",
                          {
                              item("Story Structures", "tmpl-structures", P, "host-tmpl-structures"),
                              item("Stack Templates", "tmpl-scene", P, "host-tmpl-scene"),
                              item("Story Tropes", "tmpl-tropes", P, "host-tmpl-tropes"),
                              separator(),
                              item("Save Current Project as Template", "tmpl-save", P, "host-tmpl-save"),
                          }),
                  submenu("Story Examples",
                          {
                              item("The Glass Key", "demo-glass-key", P, "host-demo-glass-key"),
                              item("1984", "demo-1984", P, "host-demo-1984"),
                              item("Hamlet", "demo-hamlet", P, "host-demo-hamlet"),
                              item("The Wizard of Oz", "demo-oz", P, "host-demo-oz"),
                          }),
                  separator(),
                  item("Snapshots", "file-snapshots", P, "host-snapshots"),
                  item("History", "file-history", P, "host-history"),
                  separator(),
                  item("Clear Track", "file-clear-track", P, "host-clear-track"),
                  item("Clear All", "file-clear-all", P, "host-clear-all"),
              }),
      submenu("Edit",
              {
                  standard(Standard::Undo, "Undo"),
                  standard(Standard::Redo, "Redo"),
                  separator(),
                  standard(Standard::Cut, "Cut"),
                  standard(Standard::Copy, "Copy"),
                  standard(Standard::Paste, "Paste"),
                  separator(),
                  standard(Standard::SelectAll, "Select All"),
                  separator(),
                  item("Customize Keyboard Shortcuts…", "edit-shortcuts", A, "host-edit-shortcuts"),
              }),
      submenu("Add",
              {
                  item("Beat Card Before", "add-beat-before", P, "host-add-beat-before", {}, "add_beat_before"),
                  item("Beat Card After", "add-beat-after", P, "host-add-beat-after", {}, "add_beat_after"),
                  item("Add to Stack", "add-beat-to-stack", P, "host-add-beat-to-stack", {}, "add_beat_to_stack"),
                  separator(),
                  item("Track", "add-track", P, "host-add-track", {}, "add_track"),
                  opens_planner(item("Board", "add-board", A, "host-file-new", {}, "add_board")),
                  separator(),
                  item("Character", "add-character", P, "host-add-character", {}, "add_char"),
                  item("Location", "add-location", P, "host-add-location", {}, "add_location"),
                  item("Plant & Payoff", "add-pp", P, "host-add-pp", {}, "add_pp"),
                  item("Story Question", "add-sq", P, "host-add-sq", {}, "add_sq"),
                  item("Story Knowledge", "add-kn", P, "host-add-kn", {}, "add_kn"),
              }),
      submenu("View",
              {
                  item("Locations", "view-locations", P, "host-view-locations", {}, "view_locations"),
                  item("Story Questions", "view-sq", P, "host-view-sq", {}, "view_sq"),
                  item("Story Knowledge", "view-kn", P, "host-view-kn", {}, "view_kn"),
                  item("Plant & Payoff", "view-pp", P, "host-view-pp", {}, "view_pp"),
                  item("Timeline", "view-timeline", P, "host-view-timeline", {}, "view_timeline"),
                  item("Word Count", "view-wc", P, "host-view-wc", {}, "view_wc"),
                  item("Notes", "view-notes", P, "host-view-notes", {}, "view_notes"),
                  item("Pomodoro Timer", "view-pomodoro", P, "host-view-pomodoro", {}, "view_pomodoro"),
                  separator(),
                  item("Starter Beats", "view-starter-beats", P, "host-view-starter-beats", {}, "view_starter"),
                  separator(),
                  item("Full / Compact", "view-compact", P, "host-view-compact", {}, "view_compact"),
                  separator(),
                  item("Waveform", "view-waveform", P, "host-view-waveform", {}, "view_waveform"),
                  nav("Dashboard", "view-dashboard", P, "/planner/dashboard", "view_dashboard"),
                  separator(),
                  nav("Favourites", "nav-favourites", A, "/favourites"),
                  separator(),
                  item("Toggle Dark Mode", "toggle-dark-mode", A, "host-toggle-dark-mode", {}, "toggle_dark"),
                  separator(),
                  standard(Standard::FullScreen, "Enter Full Screen"),
              }),
      submenu("Characters",
              {
                  item("Profiles", "char-profiles", P, "host-char-profiles", {}, "char_profiles"),
                  item("Profiles (Expanded)", "char-profiles-full", P, "host-char-profiles-full"),
                  separator(),
                  item("Conflicts & Connections", "char-cmm-matrix", P, "host-cmm-matrix", {}, "char_cmm_matrix"),
                  item("Perceptions", "char-cmm-perceptions", P, "host-cmm-perceptions"),
                  item("Character Map", "char-cmm-tree", P, "host-cmm-tree", {}, "char_cmm_tree"),
              }),
      submenu("Navigate",
              {
                  nav("Scene Planner", "nav-planner", A, "/planner", "nav_planner"),
                  nav("Story Atlas", "nav-atlas", A, "/vorlith", "nav_atlas"),
                  nav("The Clinic", "nav-clinic", A, "/clinic", "nav_clinic"),
                  nav("Index", "nav-index", A, "/archive", "nav_index"),
              }),
      submenu("Tools",
              {
                  nav("Constellations", "nav-constellations", A, "/constellation"),
                  nav("Character Names", "nav-names", A, "/names"),
                  separator(),
                  submenu("Clean Up Titles",
                          {
                              item("Strip Chapter Numbering", "titles-strip", P, "host-titles-strip"),
                              item("Sentence case", "titles-sentence", P, "host-titles-sentence"),
                              item("Title Case", "titles-title", P, "host-titles-title"),
                              item("UPPER CASE", "titles-upper", P, "host-titles-upper"),
                          }),
              }),
      submenu("Window",
              {
                  standard(Standard::Minimize, "Minimize"),
                  standard(Standard::Zoom, "Zoom"),
              }),
      submenu("Help",
              {
                  nav("Vorlith Help", "nav-help", A, "/help"),
                  item("Probe Search", "help-probe", P, "host-probe-search", {}, "help_probe"),
                  separator(),
                  submenu("Set Language", {
                                              [] {
                                                // The language items share one event and differ only
                                                // in detail, so the detail is set after item() has
                                                // built the node.
                                                MenuNode n = item("English (UK)", "lang-en-gb", A, "host-set-language");
                                                n.route.detail = "en-GB";
                                                return n;
                                              }(),
                                              [] {
                                                MenuNode n = item("English (US)", "lang-en-us", A, "host-set-language");
                                                n.route.detail = "en-US";
                                                return n;
                                              }(),
                                              item("More Languages…", "lang-more", P, "host-spell-languages"),
                                          }),
              }),
  };
}

// Worked example: "host-navigate" with "/planner" gives window.dispatchEvent(new
// CustomEvent('host-navigate',{detail:'/planner'})); an empty detail leaves out the detail object.
// Both strings go in as they are, so they must come from the table.
std::string dispatch_script(const std::string& event, const std::string& detail) {
  if (detail.empty()) return "window.dispatchEvent(new CustomEvent('" + event + "'))";
  return "window.dispatchEvent(new CustomEvent('" + event + "',{detail:'" + detail + "'}))";
}

}  // namespace

// The function-local static is built on the first call, and C++11 makes that initialisation run
// once even across threads; the reference, and every pointer custom_items hands out into it, stays
// valid for the rest of the program.
const std::vector<MenuNode>& menu_bar() {
  static const std::vector<MenuNode> table = build();
  return table;
}

// Depth-first walk collecting Item nodes in menu order while skipping separators and standard
// actions; the lambda is held in a std::function so that it can call itself for each submenu.
std::vector<const MenuNode*> custom_items() {
  std::vector<const MenuNode*> items;
  const std::function<void(const std::vector<MenuNode>&)> walk = [&](const std::vector<MenuNode>& nodes) {
    for (const auto& node : nodes) {
      if (node.kind == Kind::Item) items.push_back(&node);
      if (node.kind == Kind::Submenu) walk(node.children);
    }
  };
  walk(menu_bar());
  return items;
}

// Linear search over a list rebuilt on every call; an id that matches no custom item gives
// nullopt.
std::optional<std::string> menu_event_script(std::string_view id, bool planner_active) {
  for (const auto* node : custom_items()) {
    if (node->id != id) continue;
    // Worked example: "add-board" with the planner inactive returns the "/planner" navigation
    // script, not its own "host-file-new" event.
    if (node->route.planner_when_inactive && !planner_active) return dispatch_script("host-navigate", "/planner");
    return dispatch_script(node->route.event, node->route.detail);
  }
  return std::nullopt;
}

}  // namespace vorlith::menu
