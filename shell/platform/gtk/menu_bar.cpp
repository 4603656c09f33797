#include "shell/platform/gtk/menu_bar.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "shell/app_identity.h"

namespace vorlith::gtk {

namespace {

GtkWidget* item(GtkWidget* menu, const std::string& label, const std::function<void()>& action) {
  GtkWidget* entry = gtk_menu_item_new_with_label(label.c_str());
  if (entry == nullptr) throw std::runtime_error("Could not create the menu item '" + label + "'.");
  auto* callback = new std::function<void()>(action);
  g_signal_connect_data(
      entry, "activate",
      G_CALLBACK(+[](GtkMenuItem*, gpointer data) { (*static_cast<std::function<void()>*>(data))(); }), callback,
      +[](gpointer data, GClosure*) { delete static_cast<std::function<void()>*>(data); }, GConnectFlags{});
  gtk_menu_shell_append(GTK_MENU_SHELL(menu), entry);
  return entry;
}

}  // namespace

GtkWidget* build_menu_bar(GtkWindow* window, const AppMenuActions& actions) {
  GtkWidget* bar = gtk_menu_bar_new();
  GtkWidget* app_menu = gtk_menu_new();
  if (bar == nullptr || app_menu == nullptr) throw std::runtime_error("Could not create the menu bar.");
  GtkAccelGroup* accelerators = gtk_accel_group_new();
  gtk_window_add_accel_group(window, accelerators);
  gtk_menu_set_accel_group(GTK_MENU(app_menu), accelerators);

  item(app_menu, std::string("About ") + kProductName, actions.about);
  gtk_menu_shell_append(GTK_MENU_SHELL(app_menu), gtk_separator_menu_item_new());
  GtkWidget* quit = item(app_menu, std::string("Quit ") + kProductName, actions.quit);
  gtk_widget_add_accelerator(quit, "activate", accelerators, GDK_KEY_q, GDK_CONTROL_MASK, GTK_ACCEL_VISIBLE);
  g_object_unref(accelerators);

  GtkWidget* top = gtk_menu_item_new_with_label(kProductName);
  gtk_menu_item_set_submenu(GTK_MENU_ITEM(top), app_menu);
  gtk_menu_shell_append(GTK_MENU_SHELL(bar), top);
  return bar;
}

}  // namespace vorlith::gtk
