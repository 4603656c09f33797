/*
 * Builds the GTK menu bar from the node tree that menu::menu_bar() returns. Builder walks the tree
 * depth first, creates one widget per node, connects each activation to the standard or custom
 * action, and binds keys in one accelerator group attached to the window. The caller gets back a
 * BuiltMenu holding the bar, the handles of items whose shortcut can be configured (keyed by id),
 * and the planner-only items, which start disabled; the state records later use these handles to
 * enable items and rebind keys.
 */
#include "shell/platform/gtk/menu_bar.h"

#include <cctype>
#include <memory>
#include <stdexcept>
#include <string>

#include "shell/menu/accelerator.h"

namespace vorlith::gtk {

namespace {

using menu::MenuNode;
using menu::Standard;

// Maps a parsed key name to a GDK keyval, or to 0 when there is none, which leaves the item
// unbound.
guint keyval_for(const std::string& key) {
  static const std::map<std::string, guint> kNamed{{"Left", GDK_KEY_Left},
                                                   {"Right", GDK_KEY_Right},
                                                   {"Up", GDK_KEY_Up},
                                                   {"Down", GDK_KEY_Down},
                                                   {"Comma", GDK_KEY_comma},
                                                   {"Period", GDK_KEY_period},
                                                   {"Slash", GDK_KEY_slash},
                                                   {"Semicolon", GDK_KEY_semicolon},
                                                   {"Quote", GDK_KEY_apostrophe},
                                                   {"Minus", GDK_KEY_minus},
                                                   {"Equal", GDK_KEY_equal},
                                                   {"Backquote", GDK_KEY_grave},
                                                   {"Backslash", GDK_KEY_backslash},
                                                   {"BracketLeft", GDK_KEY_bracketleft},
                                                   {"BracketRight", GDK_KEY_bracketright},
                                                   {"Space", GDK_KEY_space},
                                                   {"Enter", GDK_KEY_Return},
                                                   {"Tab", GDK_KEY_Tab},
                                                   {"Escape", GDK_KEY_Escape},
                                                   {"Backspace", GDK_KEY_BackSpace},
                                                   {"Delete", GDK_KEY_Delete},
                                                   {"Home", GDK_KEY_Home},
                                                   {"End", GDK_KEY_End},
                                                   {"PageUp", GDK_KEY_Page_Up},
                                                   {"PageDown", GDK_KEY_Page_Down},
                                                   {"Insert", GDK_KEY_Insert},
                                                   {"Plus", GDK_KEY_plus}};
  // A single character is lowercased first, so "K" and "k" both give GDK_KEY_k. A bare "F" also
  // lands here, as the letter f.
  if (key.size() == 1) return gdk_unicode_to_keyval(static_cast<guint32>(std::tolower(key[0])));
  if (const auto it = kNamed.find(key); it != kNamed.end()) return it->second;
  // Function keys count up from F1: "F5" gives GDK_KEY_F1 + 4.
  if (key.size() > 1 && key[0] == 'F') return GDK_KEY_F1 + static_cast<guint>(std::stoi(key.substr(1)) - 1);
  return 0;
}

// Only control, alt (GDK's MOD1) and shift are carried over.
GdkModifierType modifiers_for(const menu::Accelerator& accelerator) {
  int mods = 0;
  if (accelerator.control) mods |= GDK_CONTROL_MASK;
  if (accelerator.alt) mods |= GDK_MOD1_MASK;
  if (accelerator.shift) mods |= GDK_SHIFT_MASK;
  return static_cast<GdkModifierType>(mods);
}

// One custom item as the state records see it.
class GtkMenuItemHandle final : public state::MenuItemHandle {
 public:
  // The handle holds its own references to the item and the group, so it stays usable for as long
  // as the state records keep it.
  GtkMenuItemHandle(GtkWidget* item, GtkAccelGroup* group)
      : item_(GTK_WIDGET(g_object_ref(item))), group_(GTK_ACCEL_GROUP(g_object_ref(group))) {}
  ~GtkMenuItemHandle() override {
    g_object_unref(group_);
    g_object_unref(item_);
  }
  GtkMenuItemHandle(const GtkMenuItemHandle&) = delete;
  GtkMenuItemHandle& operator=(const GtkMenuItemHandle&) = delete;

  void set_enabled(bool enabled) override { gtk_widget_set_sensitive(item_, enabled ? TRUE : FALSE); }

  void set_accelerator(const std::optional<std::string>& text) override {
    // The previous binding is removed first, so rebinding replaces a key instead of adding one;
    // keyval_ of 0 means nothing is bound.
    if (keyval_ != 0) gtk_widget_remove_accelerator(item_, group_, keyval_, mods_);
    keyval_ = 0;
    // No text, text that does not parse, or a key with no keyval all leave the item unbound.
    if (!text) return;
    const auto parsed = menu::parse_accelerator(*text);
    if (!parsed) return;  // stored and shown in the editor, but the menu cannot use it
    const guint keyval = keyval_for(parsed->key);
    if (keyval == 0) return;
    keyval_ = keyval;
    mods_ = modifiers_for(*parsed);
    gtk_widget_add_accelerator(item_, "activate", group_, keyval_, mods_, GTK_ACCEL_VISIBLE);
  }

 private:
  GtkWidget* item_;
  GtkAccelGroup* group_;
  guint keyval_ = 0;
  GdkModifierType mods_ = static_cast<GdkModifierType>(0);
};

template <typename F>
void on_activate(GtkWidget* widget, F&& action) {
  // The action lives on the heap for as long as the connection does, and the destroy-notify
  // deletes it when the handler is disconnected or the widget is finalized.
  auto* callback = new std::function<void()>(std::forward<F>(action));
  g_signal_connect_data(
      widget, "activate",
      G_CALLBACK(+[](GtkMenuItem*, gpointer data) { (*static_cast<std::function<void()>*>(data))(); }), callback,
      +[](gpointer data, GClosure*) { delete static_cast<std::function<void()>*>(data); }, GConnectFlags{});
}

// Shows a key in the item without binding it: the editing keys must reach the
// page's text fields, which a window accelerator would intercept first.
void show_hint(GtkWidget* item, guint keyval, int mods) {
  // The label is reached through the item's child, and the check skips an item that has none.
  if (auto* label = GTK_ACCEL_LABEL(gtk_bin_get_child(GTK_BIN(item)))) {
    gtk_accel_label_set_accel(label, keyval, static_cast<GdkModifierType>(mods));
  }
}

class Builder {
 public:
  Builder(const MenuActions& actions, const menu::ShortcutsConfig& shortcuts, GtkAccelGroup* group)
      : actions_(actions), shortcuts_(shortcuts), group_(group) {}

  // Recurses through create for submenus. A node that yields no widget stops the whole build with
  // an exception.
  void fill(GtkWidget* shell, const std::vector<MenuNode>& nodes) {
    for (const auto& node : nodes) {
      GtkWidget* widget = create(node);
      if (widget == nullptr) throw std::runtime_error("Could not create the menu item '" + node.label + "'.");
      gtk_menu_shell_append(GTK_MENU_SHELL(shell), widget);
    }
  }

  // Filled while the menu is built, then moved out by build_menu_bar.
  BuiltMenu result;

 private:
  GtkWidget* create(const MenuNode& node) {
    switch (node.kind) {
      case MenuNode::Kind::Separator:
        return gtk_separator_menu_item_new();
      case MenuNode::Kind::Submenu: {
        GtkWidget* parent = gtk_menu_item_new_with_label(node.label.c_str());
        GtkWidget* menu = gtk_menu_new();
        if (parent == nullptr || menu == nullptr) return nullptr;
        // Each submenu gets the shared group, so its items show the keys bound in that group.
        gtk_menu_set_accel_group(GTK_MENU(menu), group_);
        fill(menu, node.children);
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(parent), menu);
        return parent;
      }
      case MenuNode::Kind::Standard:
        return create_standard(node);
      case MenuNode::Kind::Item:
        return create_custom(node);
    }
    // Reached only for a kind the switch does not list; fill then throws.
    return nullptr;
  }

  GtkWidget* create_custom(const MenuNode& node) {
    GtkWidget* widget = gtk_menu_item_new_with_label(node.label.c_str());
    if (widget == nullptr) return nullptr;
    on_activate(widget, [custom = actions_.custom, id = node.id] { custom(id); });
    auto handle = std::make_shared<GtkMenuItemHandle>(widget, group_);
    // A fixed accelerator is set first, and a configured shortcut replaces it when its field is
    // found.
    if (!node.fixed_accelerator.empty()) handle->set_accelerator(node.fixed_accelerator);
    if (!node.shortcut_field.empty()) {
      const auto& fields = menu::shortcut_fields();
      // shortcuts_.values is indexed in step with shortcut_fields(), so the value at a field's
      // position is that field's key.
      for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].name == node.shortcut_field) handle->set_accelerator(shortcuts_.values[i]);
      }
      // Only items with a shortcut field become configurable, and a second node with the same id
      // replaces the first node's handle.
      result.configurable_items[node.id] = handle;
    }
    if (node.availability == menu::Availability::PlannerOnly) {
      handle->set_enabled(false);
      result.planner_items.push_back(handle);
    }
    return widget;
  }

  GtkWidget* create_standard(const MenuNode& node) {
    GtkWidget* widget = gtk_menu_item_new_with_label(node.label.c_str());
    if (widget == nullptr) return nullptr;
    on_activate(widget, [standard = actions_.standard, which = node.standard] { standard(which); });
    // Quit and full screen are bound in the group. The editing keys are only shown (see
    // show_hint), and the other standard items get no key.
    switch (node.standard) {
      case Standard::Quit:
        gtk_widget_add_accelerator(widget, "activate", group_, GDK_KEY_q, GDK_CONTROL_MASK, GTK_ACCEL_VISIBLE);
        break;
      case Standard::FullScreen:
        gtk_widget_add_accelerator(widget, "activate", group_, GDK_KEY_F11, static_cast<GdkModifierType>(0),
                                   GTK_ACCEL_VISIBLE);
        break;
      case Standard::Undo:
        show_hint(widget, GDK_KEY_z, GDK_CONTROL_MASK);
        break;
      case Standard::Redo:
        show_hint(widget, GDK_KEY_z, GDK_CONTROL_MASK | GDK_SHIFT_MASK);
        break;
      case Standard::Cut:
        show_hint(widget, GDK_KEY_x, GDK_CONTROL_MASK);
        break;
      case Standard::Copy:
        show_hint(widget, GDK_KEY_c, GDK_CONTROL_MASK);
        break;
      case Standard::Paste:
        show_hint(widget, GDK_KEY_v, GDK_CONTROL_MASK);
        break;
      case Standard::SelectAll:
        show_hint(widget, GDK_KEY_a, GDK_CONTROL_MASK);
        break;
      default:
        break;
    }
    return widget;
  }

  const MenuActions& actions_;
  const menu::ShortcutsConfig& shortcuts_;
  GtkAccelGroup* group_;
};

}  // namespace

BuiltMenu build_menu_bar(GtkWindow* window, const MenuActions& actions, const menu::ShortcutsConfig& shortcuts) {
  GtkWidget* bar = gtk_menu_bar_new();
  if (bar == nullptr) throw std::runtime_error("Could not create the menu bar.");
  GtkAccelGroup* group = gtk_accel_group_new();
  gtk_window_add_accel_group(window, group);
  Builder builder(actions, shortcuts, group);
  builder.fill(bar, menu::menu_bar());
  // The window holds its own reference to the group, so the local one is dropped after building;
  // the item handles keep theirs as well.
  g_object_unref(group);
  builder.result.bar = bar;
  return std::move(builder.result);
}

}  // namespace vorlith::gtk
