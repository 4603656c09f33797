#pragma once

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "shell/bridge/command_registry.h"
#include "shell/files/app_dirs.h"
#include "shell/platform/credential_store.h"
#include "shell/platform/dialogs.h"
#include "shell/platform/link_opener.h"
#include "shell/platform/window_host.h"
#include "shell/security/user_gesture.h"
#include "shell/state/shell_state.h"
#include "shell/window/close_guard.h"

namespace vorlith::app {

// The platform's services as the shell's own commands use them. A platform
// supplies these and nothing else; every rule about them lives here.
struct Platform {
  // The main window, or nullptr before it exists and after it is gone.
  std::function<platform::WindowHost*()> window;
  platform::Dialogs& dialogs;
  platform::LinkOpener& links;
  // For the sign-in token: the service's commands keep it here and nowhere else.
  platform::CredentialStore& credentials;
};

// A moment of the start-up, kept so a benchmark run can say where the time went.
struct StartupPhase {
  std::string name;
  std::chrono::steady_clock::time_point at;
};

// What the shell keeps between commands: start-up timing, what the page said
// about closing, and the documents the system handed over.
struct AppState {
  files::AppDirs dirs;
  std::chrono::steady_clock::time_point process_start;
  // The shell's own start-up phases in order, printed after the first paint of a benchmark run.
  std::vector<StartupPhase> startup_phases;
  bool exit_after_first_paint = false;
  bool first_paint_seen = false;
  window::CloseGuard close_guard;
  bool asking_to_close = false;
  std::vector<std::string> opened_documents;  // file URLs, oldest first
  state::PlannerMenuState* planner_menu = nullptr;
  // The user's clicks and key presses on the page, as the platform delivered them:
  // link_open acts only on one of them.
  security::UserGestures gestures;
};

// The commands every platform shares: app_info, app_first_paint,
// opened_documents_take, open_file_with_default_app, link_open,
// set_planner_menu_active, enforce_min_width and the window_… commands.
// First-paint lines go to `log`.
void register_app_commands(bridge::CommandRegistry& registry, AppState& state, Platform& platform, std::ostream& log);

// Notes that a start-up phase has ended now.
void mark_startup_phase(AppState& state, std::string name);

// The window is asked to close (its close button, Quit): the page decides when it
// intercepts closing; when it cannot answer and unsaved work was reported, the
// shell asks itself; otherwise the window closes.
void request_close(AppState& state, Platform& platform);

// Asks natively about the unsaved work reported, and closes when the user agrees.
void ask_then_close(AppState& state, Platform& platform);

// What the native question says when the page cannot ask about unsaved work.
platform::ConfirmRequest unsaved_close_question();

}  // namespace vorlith::app
