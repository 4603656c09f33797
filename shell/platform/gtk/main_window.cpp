/*
 * Builds the main window as a GtkApplicationWindow with a header bar carrying the title and close
 * button, and with the web view as its only child. It keeps the window's geometry in a JSON state
 * file: restore_state reads it once during construction, configure and window-state events then
 * update state_ and schedule a delayed write, and the destroy signal writes at once. The view's
 * page-reset, close and title callbacks are forwarded to this window's hooks, and the destructor
 * clears them again so the view cannot call into a freed window.
 */
#include "shell/platform/gtk/main_window.h"

#include <iostream>

#include "shell/app_identity.h"
#include "engine/common/atomic_file.h"

namespace vorlith::gtk {

namespace {
constexpr const char* kCloseRequestedScript = "window.dispatchEvent(new CustomEvent('vorlith-close-requested'))";
constexpr guint kSaveDelayMs = 400;
}  // namespace

MainWindow::MainWindow(GtkApplication* app, std::unique_ptr<MainWebView> view, std::filesystem::path state_file)
    : view_(std::move(view)), state_file_(std::move(state_file)) {
  window_ = GTK_WINDOW(gtk_application_window_new(app));
  // The extra reference keeps window_ a valid pointer after destroy() until the destructor drops
  // it.
  g_object_ref(window_);
  gtk_widget_set_name(GTK_WIDGET(window_), kMainWindowLabel);
  gtk_window_set_title(window_, kProductName);
  gtk_window_set_role(window_, kMainWindowLabel);

  header_ = gtk_header_bar_new();
  gtk_header_bar_set_show_close_button(GTK_HEADER_BAR(header_), TRUE);
  gtk_header_bar_set_title(GTK_HEADER_BAR(header_), kProductName);
  gtk_window_set_titlebar(window_, header_);

  gtk_container_add(GTK_CONTAINER(window_), view_->widget());
  set_min_inner_size(kMinWidth, kMinHeight);

  int header_height = 0;
  // The header bar is shown and then measured, and its height is added so that the page area, not
  // the whole window, starts at the initial size: with a 46-pixel bar the window asks for
  // kInitialHeight + 46.
  gtk_widget_show_all(header_);
  gtk_widget_get_preferred_height(header_, nullptr, &header_height);
  gtk_window_set_default_size(window_, kInitialWidth, kInitialHeight + header_height);
  // Runs after the default size is set, so a saved size replaces it.
  restore_state();

  g_signal_connect(window_, "delete-event", G_CALLBACK(&MainWindow::on_delete), this);
  g_signal_connect(window_, "configure-event", G_CALLBACK(&MainWindow::on_configure), this);
  g_signal_connect(window_, "window-state-event", G_CALLBACK(&MainWindow::on_window_state), this);
  // On destroy the state is saved without waiting for the delay, and then the owner is told.
  g_signal_connect(window_, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                     auto* me = static_cast<MainWindow*>(self);
                     me->save_state();
                     if (me->on_destroyed) me->on_destroyed();
                   }),
                   this);
  view_->on_page_reset = [this] {
    if (on_page_reset) on_page_reset();
  };
  view_->on_close = [this] { destroy(); };
  view_->on_title = [this](const char* title) {
    gtk_window_set_title(window_, title != nullptr && *title != '\0' ? title : kProductName);
  };
}

MainWindow::~MainWindow() {
  // Cancels a pending delayed save, whose callback would otherwise run with a freed this.
  if (save_timer_ != 0) g_source_remove(save_timer_);
  g_signal_handlers_disconnect_by_data(window_, this);
  view_->on_page_reset = nullptr;
  view_->on_title = nullptr;
  view_->on_close = nullptr;
  g_object_unref(window_);
}

void MainWindow::set_menu_bar(GtkWidget* menu_bar) {
  gtk_header_bar_pack_start(GTK_HEADER_BAR(header_), menu_bar);
  gtk_widget_show_all(menu_bar);
}

void MainWindow::present() {
  gtk_widget_show_all(GTK_WIDGET(window_));
  gtk_window_present(window_);
}

void MainWindow::ask_page_to_close() { view_->run_constant_script(kCloseRequestedScript); }

void MainWindow::minimize() { gtk_window_iconify(window_); }

void MainWindow::destroy() { gtk_widget_destroy(GTK_WIDGET(window_)); }

void MainWindow::start_drag() {
  const auto& press = view_->last_press();
  if (!press || press->button != GDK_BUTTON_PRIMARY) return;
  gtk_window_begin_move_drag(window_, static_cast<gint>(press->button), static_cast<gint>(press->x_root),
                             static_cast<gint>(press->y_root), press->time);
}

void MainWindow::toggle_maximize() {
  if (gtk_window_is_maximized(window_)) {
    gtk_window_unmaximize(window_);
  } else {
    gtk_window_maximize(window_);
  }
}

void MainWindow::toggle_fullscreen() {
  // Reads state_, which on_window_state keeps in step with the window, instead of asking GTK as
  // toggle_maximize does.
  if (state_.fullscreen) {
    gtk_window_unfullscreen(window_);
  } else {
    gtk_window_fullscreen(window_);
  }
}

void MainWindow::set_dark(bool dark) {
  // The setting is process-wide, so it applies to every GTK window of the application.
  g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", dark ? TRUE : FALSE, nullptr);
}

void MainWindow::set_min_inner_size(double width, double height) {
  gtk_widget_set_size_request(view_->widget(), static_cast<int>(width), static_cast<int>(height));
}

void MainWindow::outer_size_physical(std::uint32_t& width, std::uint32_t& height) {
  int w = 0;
  int h = 0;
  gtk_window_get_size(window_, &w, &h);
  const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window_));
  // GTK sizes are logical and are multiplied by the integer scale: 1000 x 700 at scale 2 gives
  // 2000 x 1400.
  width = static_cast<std::uint32_t>(w * scale);
  height = static_cast<std::uint32_t>(h * scale);
}

double MainWindow::scale_factor() { return gtk_widget_get_scale_factor(GTK_WIDGET(window_)); }

void MainWindow::set_inner_size(double width, double height) {
  // The window size includes the header bar; the request is for the page's area.
  int window_width = 0;
  int window_height = 0;
  gtk_window_get_size(window_, &window_width, &window_height);
  GtkAllocation page{};
  gtk_widget_get_allocation(view_->widget(), &page);
  // An allocation of one pixel or less is taken as not laid out yet, and then no chrome is added.
  // Otherwise, with an 800 x 640 window around an 800 x 600 page, a request for 1000 x 700 resizes
  // the window to 1000 x 740.
  const int chrome_width = page.width > 1 ? window_width - page.width : 0;
  const int chrome_height = page.height > 1 ? window_height - page.height : 0;
  gtk_window_resize(window_, static_cast<int>(width) + chrome_width, static_cast<int>(height) + chrome_height);
}

void MainWindow::restore_state() {
  std::optional<window::WindowState> saved;
  try {
    saved = window::window_state_from_json(files::read_file(state_file_));
  } catch (const std::exception&) {
    return;  // first run, or an unreadable file: open at the default size
  }
  if (!saved) return;
  state_ = *saved;
  // A saved size below the minimum is raised to the minimum.
  gtk_window_set_default_size(window_, std::max(state_.width, kMinWidth), std::max(state_.height, kMinHeight));
  if (state_.x && state_.y) {
    // Only where a monitor still shows it: a position from a detached screen would
    // open the window out of reach.
    GdkDisplay* display = gdk_display_get_default();
    // The point 40 to the right of and 20 below the saved corner must lie on a monitor: a saved x
    // of -30, on a monitor starting at 0, probes 10 and so is kept.
    if (display != nullptr && gdk_display_get_monitor_at_point(display, *state_.x + 40, *state_.y + 20) != nullptr) {
      GdkRectangle area{};
      gdk_monitor_get_geometry(gdk_display_get_monitor_at_point(display, *state_.x + 40, *state_.y + 20), &area);
      if (*state_.x + 40 >= area.x && *state_.x + 40 < area.x + area.width && *state_.y + 20 >= area.y &&
          *state_.y + 20 < area.y + area.height) {
        gtk_window_move(window_, *state_.x, *state_.y);
      }
    }
  }
  gtk_window_set_decorated(window_, state_.decorated ? TRUE : FALSE);
  if (state_.maximized) gtk_window_maximize(window_);
  if (state_.fullscreen) gtk_window_fullscreen(window_);
}

void MainWindow::schedule_save() {
  // Each call restarts the delay, so a drag that fires many configure events writes the file once,
  // 400 ms after the last event.
  if (save_timer_ != 0) g_source_remove(save_timer_);
  save_timer_ = g_timeout_add(
      kSaveDelayMs,
      +[](gpointer self) -> gboolean {
        auto* me = static_cast<MainWindow*>(self);
        // Cleared before saving so that the destructor does not remove a source that has already
        // finished.
        me->save_timer_ = 0;
        me->save_state();
        return G_SOURCE_REMOVE;
      },
      this);
}

void MainWindow::save_state() {
  state_.visible = gtk_widget_get_visible(GTK_WIDGET(window_));
  state_.decorated = gtk_window_get_decorated(window_);
  try {
    std::filesystem::create_directories(state_file_.parent_path());
    // Errors are logged and not thrown, because this runs from GTK signal and timer callbacks.
    files::write_file_atomically(state_file_, window::window_state_to_json(state_));
  } catch (const std::exception& error) {
    std::cerr << "vorlith: could not remember the window's geometry: " << error.what() << "\n";
  }
}

gboolean MainWindow::on_delete(GtkWidget*, GdkEvent*, gpointer self) {
  auto* me = static_cast<MainWindow*>(self);
  // Without a handler, FALSE lets GTK close the window as usual; with one, TRUE stops the default
  // close.
  if (!me->on_close_requested) return FALSE;
  me->on_close_requested();
  return TRUE;  // closed, if at all, by destroy()
}

gboolean MainWindow::on_configure(GtkWidget*, GdkEvent*, gpointer self) {
  auto* me = static_cast<MainWindow*>(self);
  // Only the normal geometry is remembered; a maximized window restores to the
  // size it had before.
  if (!me->state_.maximized && !me->state_.fullscreen) {
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
    gtk_window_get_size(me->window_, &width, &height);
    gtk_window_get_position(me->window_, &x, &y);
    me->state_.width = width;
    me->state_.height = height;
    me->state_.x = x;
    me->state_.y = y;
  }
  me->schedule_save();
  return FALSE;
}

gboolean MainWindow::on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer self) {
  auto* me = static_cast<MainWindow*>(self);
  // Both flags are recomputed from each event, so leaving fullscreen clears that flag even while
  // maximized stays set.
  me->state_.maximized = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
  me->state_.fullscreen = (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
  me->schedule_save();
  return FALSE;
}

}  // namespace vorlith::gtk
