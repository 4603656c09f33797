/*
 * Runs the GTK application. It creates the GApplication, installs the platform services and bridge
 * commands before the main loop starts, and builds the main window on the first activation. The
 * activate and open signals both end in on_activate, so documents named at launch are queued
 * before the window exists, while later ones also signal the page. Building the window starts
 * loading the first page, then reads the shortcuts file and builds the menu bar with those
 * accelerators, storing the item handles in the two state records that menu events and shortcut
 * commands read. Menu callbacks reach dispatch_menu_event or run_standard_action, which do nothing
 * while there is no window.
 */
#include "shell/platform/gtk/application.h"

#include <nlohmann/json.hpp>

#include <iostream>

#include "shell/app/dialog_commands.h"
#include "shell/app_identity.h"
#include "shell/assets/asset_table.h"
#include "shell/engine_bridge/engine_commands.h"
#include "shell/files/file_commands.h"
#include "shell/menu/shortcuts_service.h"
#include "shell/platform/gtk/glib_ptr.h"
#include "shell/platform/gtk/menu_bar.h"

namespace vorlith::gtk {

namespace {

// Run in the page after new documents have been added to state_.opened_documents; the event itself
// carries no data.
constexpr const char* kOpenedDocumentsScript = "window.dispatchEvent(new CustomEvent('vorlith-opened-documents'))";

}  // namespace

// The dialog parent and the window host are looked up through lambdas at call time, because
// window_ stays null until create_main_window runs. The credential store combines the system store
// with a file store and prints its notes to standard error.
Application::Application(std::chrono::steady_clock::time_point process_start)
    : dialogs_([this]() -> GtkWindow* { return window_ ? window_->gtk_window() : nullptr; }),
      file_credentials_(files::app_dirs_from_process_environment().config / "credentials.json"),
      credentials_(system_credentials_, file_credentials_,
                   [](const std::string& note) { std::cerr << "vorlith: " << note << "\n"; }),
      platform_{[this]() -> platform::WindowHost* { return window_.get(); }, dialogs_, links_, credentials_} {
  state_.process_start = process_start;
  state_.planner_menu = &planner_menu_;
}

Application::~Application() {
  // The window is released before the application object it was created with is unreferenced.
  window_.reset();
  if (app_ != nullptr) g_object_unref(app_);
}

int Application::run(int argc, char** argv) {
  // 1. The application builder.
  app_ = gtk_application_new(kBundleId, G_APPLICATION_HANDLES_OPEN);
  // Both options are flags with no storage of their own; on_local_options reads them back from the
  // options dictionary. The all-null entry ends the array.
  const GOptionEntry options[] = {
      {"automation", 0, 0, G_OPTION_ARG_NONE, nullptr, "Allow WebKit automation (end-to-end tests)", nullptr},
      {"exit-after-first-paint", 0, 0, G_OPTION_ARG_NONE, nullptr,
       "Print the start-up time and quit once the first page has painted (benchmarks)", nullptr},
      {nullptr, 0, 0, G_OPTION_ARG_NONE, nullptr, nullptr, nullptr}};
  g_application_add_main_option_entries(G_APPLICATION(app_), options);
  g_signal_connect(app_, "handle-local-options", G_CALLBACK(&Application::on_local_options), this);
  g_signal_connect(app_, "activate", G_CALLBACK(&Application::on_activate), this);
  g_signal_connect(app_, "open", G_CALLBACK(&Application::on_open), this);

  // 2–3. The state records exist as members: empty lists, planner inactive,
  // default shortcuts, no shortcuts path yet.
  // 4–5. Platform services and the command handler.
  install_platform_services();
  app::mark_startup_phase(state_, "services");
  // All commands are registered before g_application_run, so the registry is complete before any
  // window or page exists.
  register_shell_commands();
  app::mark_startup_phase(state_, "commands");
  // 6. The window is created on the first activation (or open) of the primary
  // instance; a second launch only forwards its files and exits.
  return g_application_run(G_APPLICATION(app_), argc, argv);
}

namespace {

// Runs a part handed over by another thread on the main loop, and releases it there.
void post_to_main_loop(files::IoQueue::MainLoopPart part) {
  using Part = files::IoQueue::MainLoopPart;
  // The part is moved to the heap so it outlives this call. G_SOURCE_REMOVE makes it run once, and
  // the destroy notify then deletes it on the main context.
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<Part*>(data))();
        return G_SOURCE_REMOVE;
      },
      new Part(std::move(part)), [](gpointer data) { delete static_cast<Part*>(data); });
}

}  // namespace

void Application::install_platform_services() {
  state_.dirs = files::app_dirs_from_process_environment();
  const auto& dirs = state_.dirs;
  // Folder creation errors are ignored, and each folder is still added as a root of the file
  // scope.
  for (const auto& folder : {dirs.config, dirs.data, dirs.local_data}) {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    scope_.add_root(folder);
  }
  io_ = std::make_unique<files::ThreadIoQueue>(post_to_main_loop);
  commands_.set_worker(*io_);
  files::register_file_commands(commands_, scope_, dirs);
  engine_bridge::register_engine_commands(commands_, scope_, dirs);
  app::register_dialog_commands(commands_, scope_, dialogs_);
  app::register_credential_commands(commands_, credentials_);
  service_ = std::make_shared<const app::EmbeddedService>(dirs.data);
}

void Application::register_shell_commands() {
  app::register_app_commands(commands_, state_, platform_, std::cout);
  menu::register_shortcut_commands(commands_, shortcuts_);
}

void Application::create_main_window() {
  app::mark_startup_phase(state_, "activated");
  MainWebView::Options options{state_.dirs, automation_, service_};
  auto view = std::make_unique<MainWebView>(options, assets::embedded_assets(), commands_);
  app::mark_startup_phase(state_, "web-view");
  window_ = std::make_unique<MainWindow>(app_, std::move(view), state_.dirs.config / window::kWindowStateFile);
  app::mark_startup_phase(state_, "window");
  // Destroying the window ends g_application_run, while a close request goes through request_close
  // rather than closing the window directly.
  window_->on_destroyed = [this] { g_application_quit(G_APPLICATION(app_)); };
  window_->on_close_requested = [this] { app::request_close(state_, platform_); };
  window_->on_page_reset = [this] { state_.close_guard.page_reset(); };
  window_->web_view().on_user_input = [this] { state_.gestures.record_input(security::Clock::now()); };
  // The page's process starts with the first load; starting it before the menu is
  // built lets the two overlap.
  window_->web_view().load(kFirstPage);
  app::mark_startup_phase(state_, "load-started");
  run_setup_step();
  app::mark_startup_phase(state_, "menu");
  window_->present();
  app::mark_startup_phase(state_, "presented");
}

void Application::run_setup_step() {
  // 1. The user's shortcuts (any problem with the file gives the defaults).
  menu::load_shortcuts(shortcuts_, state_.dirs.config / menu::kShortcutsFile);
  menu::ShortcutsConfig shortcuts;
  {
    std::lock_guard lock(shortcuts_.config_mutex);
    // A copy is taken under the lock, so the menu is built without holding config_mutex.
    shortcuts = shortcuts_.config;
  }
  // 2. The whole menu bar with those accelerators.
  MenuActions actions;
  actions.custom = [this](const std::string& id) { dispatch_menu_event(id); };
  actions.standard = [this](menu::Standard which) { run_standard_action(which); };
  // The built bar hands back two maps of item handles, which move into the planner and shortcut
  // records below so that later menu events and shortcut commands can reach those items.
  BuiltMenu built = build_menu_bar(window_->gtk_window(), actions, shortcuts);
  // 3–4. The handles the two state records keep.
  {
    std::lock_guard lock(planner_menu_.items_mutex);
    planner_menu_.items = std::move(built.planner_items);
  }
  {
    std::lock_guard lock(shortcuts_.items_mutex);
    shortcuts_.items = std::move(built.configurable_items);
  }
  // 5. Installed in the window.
  window_->set_menu_bar(built.bar);
}

void Application::dispatch_menu_event(const std::string& id) {
  if (!window_) return;
  // The active flag is read atomically without taking items_mutex. An empty result means the id
  // produces no script for the page.
  const auto script = menu::menu_event_script(id, planner_menu_.active.load());
  if (script) window_->web_view().run_constant_script(script->c_str());
}

void Application::run_standard_action(menu::Standard which) {
  if (!window_) return;
  WebKitWebView* view = window_->web_view().view();
  switch (which) {
    case menu::Standard::About:
      // The trailing nullptr ends the property list that gtk_show_about_dialog reads.
      gtk_show_about_dialog(window_->gtk_window(), "program-name", kProductName, "version", kVersion, "comments",
                            "A story planner for writers.", "logo-icon-name", "accessories-text-editor", nullptr);
      break;
    case menu::Standard::Quit:
      app::request_close(state_, platform_);
      break;
    case menu::Standard::Undo:
      webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_UNDO);
      break;
    case menu::Standard::Redo:
      webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_REDO);
      break;
    case menu::Standard::Cut:
      webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_CUT);
      break;
    case menu::Standard::Copy:
      webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_COPY);
      break;
    case menu::Standard::Paste:
      webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_PASTE);
      break;
    case menu::Standard::SelectAll:
      webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_SELECT_ALL);
      break;
    case menu::Standard::FullScreen:
      window_->toggle_fullscreen();
      break;
    case menu::Standard::Minimize:
      window_->minimize();
      break;
    case menu::Standard::Zoom:
      window_->toggle_maximize();
      break;
  }
}

void Application::receive_documents(GFile** files, int count) {
  for (int i = 0; i < count; ++i) {
    GCharPtr path(g_file_get_path(files[i]));
    if (!path) continue;  // only local files can be projects
    // Each local path is granted to the file scope before its URI is queued, so the page is
    // allowed to reach the file it is told about.
    scope_.grant_file(path.get());
    GCharPtr uri(g_file_get_uri(files[i]));
    state_.opened_documents.emplace_back(uri.get());
  }
  // With no window yet, the documents are only queued; when count is 0 nothing is sent either.
  if (window_ && count > 0) window_->web_view().run_constant_script(kOpenedDocumentsScript);
}

gint Application::on_local_options(GApplication*, GVariantDict* options, gpointer self) {
  auto* me = static_cast<Application*>(self);
  me->automation_ = g_variant_dict_contains(options, "automation");
  me->state_.exit_after_first_paint = g_variant_dict_contains(options, "exit-after-first-paint");
  return -1;  // go on with the default handling (activation or open)
}

void Application::on_activate(GApplication*, gpointer self) {
  auto* me = static_cast<Application*>(self);
  try {
    // A later activation only raises the existing window.
    if (!me->window_) {
      me->create_main_window();
    } else {
      gtk_window_present(me->window_->gtk_window());
    }
  } catch (const std::exception& error) {
    // A failure while building the window quits the application rather than leaving it running
    // without one.
    std::cerr << "vorlith: could not start: " << error.what() << "\n";
    g_application_quit(G_APPLICATION(me->app_));
  }
}

void Application::on_open(GApplication* app, GFile** files, gint count, gchar*, gpointer self) {
  auto* me = static_cast<Application*>(self);
  // Documents are recorded before activation, so on a first launch with files they are queued
  // before the window is created.
  me->receive_documents(files, count);
  on_activate(app, self);
}

}  // namespace vorlith::gtk
