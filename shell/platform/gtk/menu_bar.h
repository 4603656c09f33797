#pragma once

#include <gtk/gtk.h>

#include <functional>

namespace vorlith::gtk {

struct AppMenuActions {
  std::function<void()> about;
  std::function<void()> quit;
};

// The native menu bar. Throws std::runtime_error when an item cannot be created:
// the application does not start without its menu.
GtkWidget* build_menu_bar(GtkWindow* window, const AppMenuActions& actions);

}  // namespace vorlith::gtk
