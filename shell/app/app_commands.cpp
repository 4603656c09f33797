/*
 * Registers the shell's own bridge commands and holds the close logic they share. Window commands
 * look the window up on each call and do nothing when there is none. Close requests go through the
 * CloseGuard in AppState, which picks between closing, asking the page and asking the user
 * natively; asking_to_close keeps the native question to one at a time. app_first_paint times the
 * start-up from process_start and the phases stored by mark_startup_phase, and may end a benchmark
 * run. Links and files reach Platform only after checks on the path, the URL and a recent gesture.
 */
#include "shell/app/app_commands.h"

#include <nlohmann/json.hpp>

#include "shell/app_identity.h"
#include "shell/files/file_scope.h"
#include "shell/security/navigation_policy.h"
#include "vorlith/version.h"

namespace vorlith::app {

using bridge::ArgType;
using bridge::CommandError;
using bridge::Json;

namespace {

void register_window_commands(bridge::CommandRegistry& registry, AppState& state, Platform& platform) {
  // Wraps a window action so the window is looked up when the command runs: before it exists or
  // after it is gone, the command returns null without acting.
  const auto window_command = [&registry, &platform](const char* name,
                                                     std::function<void(platform::WindowHost&, const Json&)> body,
                                                     std::vector<bridge::ArgSpec> args = {}) {
    // The action is moved into the handler, so each registered command owns its own copy.
    registry.add_sync(name, std::move(args), [&platform, body = std::move(body)](const Json& call) -> Json {
      if (auto* window = platform.window()) body(*window, call);
      return nullptr;
    });
  };
  window_command("enforce_min_width", [](platform::WindowHost& w, const Json& a) {
    window::enforce_min_width(w, a["width"].get<std::uint32_t>());
  }, {{"width", ArgType::UInt32}});
  window_command("window_start_drag", [](platform::WindowHost& w, const Json&) { w.start_drag(); });
  window_command("window_toggle_maximize", [](platform::WindowHost& w, const Json&) { w.toggle_maximize(); });
  window_command("window_destroy", [](platform::WindowHost& w, const Json&) { w.destroy(); });
  window_command("window_set_theme", [](platform::WindowHost& w, const Json& a) { w.set_dark(a["dark"].get<bool>()); },
                 {{"dark", ArgType::Boolean}});

  // The page says whether it handles closing itself; close_guard weighs this when request_close
  // asks it to decide.
  registry.add_sync("window_intercept_close", {{"enabled", ArgType::Boolean}}, [&state](const Json& args) -> Json {
    state.close_guard.set_page_intercepts(args["enabled"].get<bool>());
    return nullptr;
  });
  registry.add_sync("window_report_unsaved", {{"unsaved", ArgType::Boolean}}, [&state](const Json& args) -> Json {
    state.close_guard.set_page_unsaved(args["unsaved"].get<bool>());
    return nullptr;
  });
  // A page without work of its own hands the decision back to the shell.
  registry.add_sync("window_close_after_asking", {}, [&state, &platform](const Json&) -> Json {
    // With unsaved work reported, the user is asked natively; otherwise the window is destroyed at
    // once.
    if (state.close_guard.page_unsaved()) {
      ask_then_close(state, platform);
    } else if (auto* window = platform.window()) {
      window->destroy();
    }
    return nullptr;
  });
}

}  // namespace

void ask_then_close(AppState& state, Platform& platform) {
  // A second click while the question is open asks nothing more.
  if (state.asking_to_close) return;
  // Set before confirm so that a repeat call while the dialog is open returns early; the callback
  // clears it whatever the answer.
  state.asking_to_close = true;
  platform.dialogs.confirm(unsaved_close_question(), [&state, &platform](bool close) {
    state.asking_to_close = false;
    if (!close) return;
    // The window is looked up again because it may be gone by the time the user answers.
    if (auto* window = platform.window()) window->destroy();
  });
}

platform::ConfirmRequest unsaved_close_question() {
  return {"The project has changes that are not saved. Close Vorlith without saving them?", "Unsaved Changes",
          "Close without Saving", "Cancel"};
}

void request_close(AppState& state, Platform& platform) {
  auto* window = platform.window();
  if (window == nullptr) return;
  // Each of the guard's three decisions acts and returns.
  switch (state.close_guard.decide()) {
    case window::CloseDecision::Close:
      window->destroy();
      return;
    case window::CloseDecision::AskPage:
      window->ask_page_to_close();
      return;
    case window::CloseDecision::AskUser:
      ask_then_close(state, platform);
      return;
  }
}

void mark_startup_phase(AppState& state, std::string name) {
  // Stamped with the steady clock, the same clock as process_start, so log_startup_phases can
  // subtract the two.
  state.startup_phases.push_back({std::move(name), std::chrono::steady_clock::now()});
}

namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;

// A benchmark run says where the start-up went: the shell's phases, then the
// page's, each counted from main(). The page counts from its own time origin;
// the moment of this call, known to both, puts its marks on the shell's clock.
void log_startup_phases(const AppState& state, const Json& page, double called_at, std::ostream& log) {
  for (const auto& phase : state.startup_phases) {
    log << "vorlith: phase shell " << phase.name << " at " << Milliseconds(phase.at - state.process_start).count()
        << " ms\n";
  }
  const auto page_now = page.find("now");
  // Without a numeric now, the page's marks cannot be placed, so only the shell's phases are
  // printed.
  if (page_now == page.end() || !page_now->is_number()) return;
  // Example: a call 1000 ms after main with a page now of 300 ms gives an origin of 700, so a page
  // mark at 200 logs as 900 ms.
  const double origin = called_at - page_now->get<double>();
  const auto marks = page.find("marks");
  if (marks == page.end() || !marks->is_object()) return;
  for (const auto& [name, at] : marks->items()) {
    // Marks whose value is not a number are skipped without a message.
    if (at.is_number()) log << "vorlith: phase page " << name << " at " << origin + at.get<double>() << " ms\n";
  }
}

}  // namespace

void register_app_commands(bridge::CommandRegistry& registry, AppState& state, Platform& platform, std::ostream& log) {
  registry.add_sync("app_info", {}, [](const Json&) -> Json { return {{"name", kProductName}, {"version", kVersion}}; });

  registry.add_sync("app_first_paint", {{"timings", ArgType::Object, false}}, [&state, &platform, &log](const Json& args) -> Json {
    // Only the first call acts; later ones return null without logging or closing.
    if (state.first_paint_seen) return nullptr;
    state.first_paint_seen = true;
    const auto elapsed = Milliseconds(std::chrono::steady_clock::now() - state.process_start);
    // Phases are printed before the first-paint line, and only in a benchmark run that sent
    // timings.
    if (state.exit_after_first_paint && args.contains("timings")) log_startup_phases(state, args["timings"], elapsed.count(), log);
    log << "vorlith: first paint after " << elapsed.count() << " ms" << std::endl;
    if (state.exit_after_first_paint) {
      if (auto* window = platform.window()) window->destroy();
    }
    return nullptr;
  });

  registry.add_sync("opened_documents_take", {}, [&state](const Json&) -> Json {
    // Copies the list and then clears it, so each document URL is handed over once.
    Json urls = state.opened_documents;
    state.opened_documents.clear();
    return urls;
  });

  registry.add_sync("open_file_with_default_app", {{"path", ArgType::String}}, [&state, &platform](const Json& args) -> Json {
    // Only the printable page the exports write: any other path, even in the
    // application's own folders, could make the system open or run what the page wrote.
    platform.links.open_file(files::require_printable_page(state.dirs, args["path"]));
    return nullptr;
  });

  registry.add_sync("link_open", {{"url", ArgType::String}}, [&state, &platform](const Json& args) -> Json {
    const auto url = args["url"].get<std::string>();
    // Checked before the gesture is spent, so a refused URL does not use up the click.
    if (!security::is_external_link(url)) {
      throw CommandError("Only web, e-mail and telephone links can be opened: " + url);
    }
    // Script alone must not start the browser: each link answers one real click
    // or key press, made just before.
    switch (state.gestures.spend(security::Clock::now())) {
      case security::GestureVerdict::Allowed:
        break;
      case security::GestureVerdict::NoGesture:
        throw CommandError("The link " + url + " was not opened: links open only in answer to a click or a key press.");
      case security::GestureVerdict::TooLongAgo:
        throw CommandError("The link " + url +
                           " was not opened: links open only in answer to a click or a key press, and the last one "
                           "was too long ago.");
    }
    platform.links.open_link(url);
    return nullptr;
  });

  registry.add_sync("set_planner_menu_active", {{"active", ArgType::Boolean}}, [&state](const Json& args) -> Json {
    // Without a planner menu attached, the command still succeeds and does nothing.
    if (state.planner_menu != nullptr) state::set_planner_menu_active(*state.planner_menu, args["active"].get<bool>());
    return nullptr;
  });

  register_window_commands(registry, state, platform);
}

}  // namespace vorlith::app
