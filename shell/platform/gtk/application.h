#pragma once

#include <gtk/gtk.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "shell/app/app_commands.h"
#include "shell/app/credentials.h"
#include "shell/app/embedded_service.h"
#include "shell/bridge/command_registry.h"
#include "shell/files/app_dirs.h"
#include "shell/files/file_scope.h"
#include "shell/files/io_queue.h"
#include "shell/menu/menu_table.h"
#include "shell/platform/gtk/credential_store.h"
#include "shell/platform/gtk/dialogs.h"
#include "shell/platform/gtk/link_opener.h"
#include "shell/platform/gtk/main_window.h"
#include "shell/state/shell_state.h"

namespace vorlith::gtk {

// Owns the process on GTK: start-up order, the state records, the GTK side of the
// platform services, the command registry and the main window. The commands and
// rules every platform shares are in shell/app/.
class Application {
 public:
  explicit Application(std::chrono::steady_clock::time_point process_start);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  int run(int argc, char** argv);

 private:
  void install_platform_services();
  void register_shell_commands();
  void create_main_window();
  void run_setup_step();
  void dispatch_menu_event(const std::string& id);
  void run_standard_action(menu::Standard which);
  void receive_documents(GFile** files, int count);

  static gint on_local_options(GApplication* app, GVariantDict* options, gpointer self);
  static void on_activate(GApplication* app, gpointer self);
  static void on_open(GApplication* app, GFile** files, gint count, gchar* hint, gpointer self);

  GtkApplication* app_ = nullptr;
  state::PlannerMenuState planner_menu_;
  state::ShortcutsState shortcuts_;
  app::AppState state_;
  GtkDialogs dialogs_;
  GtkLinkOpener links_;
  SecretServiceStore system_credentials_;
  app::FileCredentialStore file_credentials_;
  app::FallbackCredentialStore credentials_;
  std::shared_ptr<const app::EmbeddedService> service_;
  app::Platform platform_;
  files::FileScope scope_;
  // Before the registry whose commands use it: it finishes its queued writes last.
  std::unique_ptr<files::ThreadIoQueue> io_;
  bridge::CommandRegistry commands_;
  std::unique_ptr<MainWindow> window_;
  bool automation_ = false;
};

}  // namespace vorlith::gtk
