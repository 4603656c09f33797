#pragma once

#include <gtk/gtk.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "shell/platform/gtk/web_view.h"
#include "shell/window/min_width.h"
#include "shell/window/window_state.h"

namespace vorlith::gtk {

// The window "main": a compact header bar holding the menu bar and the window
// controls (GTK's nearest equivalent of a title bar drawn over the page), and the
// web view filling the rest. It remembers its geometry and lets the page veto a
// close request.
class MainWindow final : public window::ResizableWindow {
 public:
  MainWindow(GtkApplication* app, std::unique_ptr<MainWebView> view, std::filesystem::path state_file);
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  GtkWindow* gtk_window() const { return window_; }
  MainWebView& web_view() { return *view_; }

  void set_menu_bar(GtkWidget* menu_bar);
  void present();

  // The page asks to decide about closing; a request then reaches it as the
  // window event "vorlith-close-requested" instead of closing the window.
  void set_close_intercepted(bool intercepted) { close_intercepted_ = intercepted; }
  // Closing from the menu or the window controls: asks the page when it wants.
  void request_close();
  void destroy();
  void start_drag();
  void toggle_maximize();
  void toggle_fullscreen();
  void set_dark(bool dark);

  // window::ResizableWindow
  void set_min_inner_size(double width, double height) override;
  void outer_size_physical(std::uint32_t& width, std::uint32_t& height) override;
  double scale_factor() override;
  void set_inner_size(double width, double height) override;

  std::function<void()> on_destroyed;

 private:
  void restore_state();
  void save_state();
  void schedule_save();
  static gboolean on_delete(GtkWidget* widget, GdkEvent* event, gpointer self);
  static gboolean on_configure(GtkWidget* widget, GdkEvent* event, gpointer self);
  static gboolean on_window_state(GtkWidget* widget, GdkEventWindowState* event, gpointer self);

  GtkWindow* window_ = nullptr;
  GtkWidget* header_ = nullptr;
  std::unique_ptr<MainWebView> view_;
  std::filesystem::path state_file_;
  window::WindowState state_;
  bool close_intercepted_ = false;
  guint save_timer_ = 0;
};

}  // namespace vorlith::gtk
