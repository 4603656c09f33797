#pragma once

#include <gtk/gtk.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "shell/platform/gtk/web_view.h"
#include "shell/platform/window_host.h"
#include "shell/window/window_state.h"

namespace vorlith::gtk {

// The window "main": a compact header bar holding the menu bar and the window
// controls (GTK's nearest equivalent of a title bar drawn over the page), and the
// web view filling the rest. It remembers its geometry; what a close request
// does is decided outside (shell/app/), through on_close_requested.
class MainWindow final : public platform::WindowHost {
 public:
  MainWindow(GtkApplication* app, std::unique_ptr<MainWebView> view, std::filesystem::path state_file);
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  GtkWindow* gtk_window() const { return window_; }
  MainWebView& web_view() { return *view_; }

  void set_menu_bar(GtkWidget* menu_bar);
  void present();

  // platform::WindowHost
  void destroy() override;
  void ask_page_to_close() override;
  void start_drag() override;
  void toggle_maximize() override;
  void toggle_fullscreen() override;
  void minimize() override;
  void set_dark(bool dark) override;

  // window::ResizableWindow
  void set_min_inner_size(double width, double height) override;
  void outer_size_physical(std::uint32_t& width, std::uint32_t& height) override;
  double scale_factor() override;
  void set_inner_size(double width, double height) override;

  std::function<void()> on_destroyed;
  // The window's close button was pressed; the window stays open until destroy().
  std::function<void()> on_close_requested;
  // A new page started loading, or the page's process died.
  std::function<void()> on_page_reset;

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
  guint save_timer_ = 0;
};

}  // namespace vorlith::gtk
