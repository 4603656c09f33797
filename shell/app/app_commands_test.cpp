/*
 * Exercises register_app_commands and the close functions against a fake window, dialogs, links
 * and credentials. SetUp registers the commands once on the fixture's AppState and Platform. The
 * window lookup returns the fake only while window_open_ is true, so a test can act before the
 * window exists. call sends a command and returns a reply holding either a value or an error; the
 * fakes record what reached the platform as lists of call names, paths and URLs.
 */
#include "shell/app/app_commands.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "shell/testing/command_test.h"
#include "shell/testing/fake_platform.h"
#include "vorlith/version.h"

namespace vorlith::app {
namespace {

using bridge::Json;
using Calls = std::vector<std::string>;

class AppCommands : public testing::CommandTest {
 protected:
  void SetUp() override {
    // Points every application folder into the test's temporary folder, so the file checks see
    // only files the test writes.
    state_.dirs = {folder_ / "config", folder_ / "data", folder_ / "local", folder_ / "web"};
    register_app_commands(registry_, state_, platform_, log_);
  }

  bool window_open_ = true;
  testing::FakeWindow window_;
  testing::FakeDialogs dialogs_;
  testing::FakeLinks links_;
  testing::FakeCredentials credentials_;
  // The lambda reads window_open_ on every call, so flipping it between calls changes what the
  // commands find.
  Platform platform_{[this]() -> platform::WindowHost* { return window_open_ ? &window_ : nullptr; }, dialogs_, links_,
                     credentials_};
  AppState state_;
  std::ostringstream log_;
};

TEST_F(AppCommands, AppInfoNamesTheBuiltVersion) {
  EXPECT_EQ(*call("app_info", Json::object())->value, (Json{{"name", "Vorlith"}, {"version", kVersion}}));
  EXPECT_EQ(std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "." + std::to_string(kVersionPatch),
            kVersion);
}

TEST_F(AppCommands, FirstPaintIsReportedOnceAndEndsABenchmarkRun) {
  state_.exit_after_first_paint = true;
  call("app_first_paint", Json::object());
  // The second call must be ignored: one log line and one destroy.
  call("app_first_paint", Json::object());
  const std::string line = "vorlith: first paint after ";
  EXPECT_EQ(log_.str().find(line), 0u);
  // The line sits at position 0, so searching from position 1 must find no second copy.
  EXPECT_EQ(log_.str().find(line, 1), std::string::npos);  // reported once
  EXPECT_EQ(window_.calls, Calls{"destroy"});
}

TEST_F(AppCommands, ABenchmarkRunSaysWhereTheStartUpWentOnTheShellsClock) {
  state_.exit_after_first_paint = true;
  // Backdating the start by one second makes the report arrive about 1000 ms after main.
  state_.process_start = std::chrono::steady_clock::now() - std::chrono::seconds(1);
  state_.startup_phases.push_back({"web-view", state_.process_start + std::chrono::milliseconds(200)});
  // The page reports 300 ms after its own origin; its mark 100 ms before that.
  const Json timings = {{"now", 300.0}, {"marks", {{"rendered", 200.0}, {"broken", "x"}}}};
  call("app_first_paint", {{"timings", timings}});
  const auto at = [&](const std::string& phase) {
    const auto line = log_.str().find("vorlith: phase " + phase + " at ");
    if (line == std::string::npos) return -1.0;
    // 19 is the length of the two fixed pieces around the phase name, so the number starts right
    // after them.
    return std::stod(log_.str().substr(line + 19 + phase.size()));
  };
  EXPECT_NEAR(at("shell web-view"), 200.0, 0.5);
  // About 1000 ms from main() to the report, so the page's mark is about 900 ms.
  EXPECT_NEAR(at("page rendered"), 900.0, 100.0);
  EXPECT_EQ(at("page broken"), -1.0);
  // Phase lines must come before the first-paint line.
  EXPECT_LT(log_.str().find("vorlith: phase"), log_.str().find("vorlith: first paint after"));
}

TEST_F(AppCommands, OnlyABenchmarkRunPrintsThePhases) {
  // exit_after_first_paint stays false here, so the timings are ignored.
  call("app_first_paint", {{"timings", {{"now", 1.0}, {"marks", {{"rendered", 0.5}}}}}});
  EXPECT_EQ(log_.str().find("phase"), std::string::npos);
  EXPECT_EQ(log_.str().find("vorlith: first paint after "), 0u);
}

TEST_F(AppCommands, OpenedDocumentsAreHandedOverOnce) {
  state_.opened_documents = {"file:///a.vlpf", "file:///b.vlpf"};
  EXPECT_EQ(*call("opened_documents_take", Json::object())->value, (Json{"file:///a.vlpf", "file:///b.vlpf"}));
  // The first take cleared the list, so the second returns an empty array.
  EXPECT_EQ(*call("opened_documents_take", Json::object())->value, Json::array());
}

TEST_F(AppCommands, OpensOnlyThePrintablePageAndOutsideLinks) {
  std::filesystem::create_directories(state_.dirs.local_data);
  const auto print = state_.dirs.local_data / "print-export.html";
  std::ofstream(print) << "<p>";
  // A launcher file in the application's own folder, which must still be refused.
  std::ofstream(state_.dirs.local_data / "run.desktop") << "[Desktop Entry]";
  EXPECT_FALSE(call("open_file_with_default_app", {{"path", print.string()}})->error);
  const auto refused = call("open_file_with_default_app", {{"path", "/usr/bin/env"}});
  ASSERT_TRUE(refused->error);
  // The refusal quotes the path it turned down.
  EXPECT_NE(refused->error->find("'/usr/bin/env'"), std::string::npos);
  // Even a file in the application's own folder: the page may have written it.
  EXPECT_TRUE(call("open_file_with_default_app", {{"path", (state_.dirs.local_data / "run.desktop").string()}})->error);
  // Only the printable page reached the opener, in the form files::resolve_path gives.
  EXPECT_EQ(links_.files, std::vector<std::filesystem::path>{files::resolve_path(print)});

  const auto click = [this] { state_.gestures.record_input(security::Clock::now()); };
  click();
  EXPECT_FALSE(call("link_open", {{"url", "https://example.com/"}})->error);
  // Each refused URL gets a fresh click, so the refusal comes from the URL check and not from a
  // missing gesture.
  for (const char* url : {"file:///etc/passwd", "app://main/planner"}) {
    click();
    EXPECT_TRUE(call("link_open", {{"url", url}})->error) << url;
  }
  EXPECT_EQ(links_.links, Calls{"https://example.com/"});
}

// A page's script could otherwise start the browser whenever it liked.
TEST_F(AppCommands, LinksOpenOnlyInAnswerToARecentClickOrKeyPress) {
  const auto refused = call("link_open", {{"url", "https://example.com/unasked"}});
  EXPECT_EQ(refused->error.value_or(""),
            "The link https://example.com/unasked was not opened: links open only in answer to a click or a key "
            "press.");
  // A gesture one second older than kGestureWindow must give the too-long-ago message rather than
  // the no-gesture one.
  state_.gestures.record_input(security::Clock::now() - security::kGestureWindow - std::chrono::seconds(1));
  const auto stale = call("link_open", {{"url", "https://example.com/stale"}});
  ASSERT_TRUE(stale->error);
  EXPECT_NE(stale->error->find("too long ago"), std::string::npos) << *stale->error;

  state_.gestures.record_input(security::Clock::now());
  EXPECT_FALSE(call("link_open", {{"url", "https://example.com/clicked"}})->error);
  // The one click was spent on the link before.
  EXPECT_TRUE(call("link_open", {{"url", "https://example.com/again"}})->error);  // one click, one link
  EXPECT_EQ(links_.links, Calls{"https://example.com/clicked"});
}

TEST_F(AppCommands, WindowCommandsReachTheWindowAndWaitForIt) {
  // With no window the command still succeeds.
  window_open_ = false;
  EXPECT_FALSE(call("window_toggle_maximize", Json::object())->error);  // no window yet: nothing happens
  window_open_ = true;
  call("window_start_drag", Json::object());
  call("window_toggle_maximize", Json::object());
  call("window_set_theme", {{"dark", true}});
  call("window_destroy", Json::object());
  EXPECT_EQ(window_.calls, (Calls{"start_drag", "toggle_maximize", "dark", "destroy"}));
  // Without the required dark argument, the call fails.
  EXPECT_TRUE(call("window_set_theme", Json::object())->error);
}

// The close button and Quit, through the same rules whatever the platform.
TEST_F(AppCommands, ClosingAsksThePageOrTheUserBeforeUnsavedWorkIsLost) {
  // Each case lists what the page reports, whether it reloads before the close, and the expected
  // window calls and native questions.
  struct Case {
    const char* story;
    std::vector<std::pair<const char*, Json>> page_says;
    bool reload;
    Calls window_calls;
    bool asks_user;
  };
  const std::vector<Case> cases = {
      {"nothing reported: closes", {}, false, {"destroy"}, false},
      {"the page intercepts: it is asked", {{"window_intercept_close", {{"enabled", true}}}}, false, {"ask_page"}, false},
      {"unsaved work, the page is loading: the shell asks",
       {{"window_intercept_close", {{"enabled", true}}}, {"window_report_unsaved", {{"unsaved", true}}}},
       true,
       {},
       true},
      {"saved work, the page is loading: closes",
       {{"window_intercept_close", {{"enabled", true}}}, {"window_report_unsaved", {{"unsaved", false}}}},
       true,
       {"destroy"},
       false},
  };
  // Each case builds fresh state, window, dialogs and registry, so no case sees another's reports.
  for (const auto& c : cases) {
    AppState state;
    testing::FakeWindow window;
    testing::FakeDialogs dialogs;
    Platform platform{[&window]() -> platform::WindowHost* { return &window; }, dialogs, links_, credentials_};
    bridge::CommandRegistry registry;
    std::ostringstream log;
    register_app_commands(registry, state, platform, log);
    for (const auto& [cmd, args] : c.page_says) {
      registry.dispatch(Json{{"cmd", cmd}, {"args", args}}, std::make_shared<testing::RecordedReply>());
    }
    // page_reset stands for a reload: the expected results show the page is no longer asked, while
    // the unsaved report still chooses between asking and closing.
    if (c.reload) state.close_guard.page_reset();
    request_close(state, platform);
    EXPECT_EQ(window.calls, c.window_calls) << c.story;
    EXPECT_EQ(dialogs.confirms.size(), c.asks_user ? 1u : 0u) << c.story;
  }
}

TEST_F(AppCommands, TheNativeQuestionClosesOnlyWhenTheUserAgreesAndIsAskedOnce) {
  call("window_report_unsaved", {{"unsaved", true}});
  request_close(state_, platform_);
  // A second request while the dialog is open must not add a confirm.
  request_close(state_, platform_);  // a second click while the question is open
  ASSERT_EQ(dialogs_.confirms.size(), 1u);
  EXPECT_EQ(dialogs_.confirms[0].ok_label, "Close without Saving");
  // pending_confirm answers the open question; false leaves the window open.
  dialogs_.pending_confirm(false);
  EXPECT_EQ(window_.calls, Calls{});

  // The earlier refusal cleared asking_to_close, so a new request asks again.
  request_close(state_, platform_);
  ASSERT_EQ(dialogs_.confirms.size(), 2u);
  dialogs_.pending_confirm(true);
  EXPECT_EQ(window_.calls, Calls{"destroy"});
}

TEST_F(AppCommands, APageWithoutWorkOfItsOwnHandsTheCloseToTheShell) {
  call("window_close_after_asking", Json::object());
  EXPECT_EQ(window_.calls, Calls{"destroy"});
  EXPECT_TRUE(dialogs_.confirms.empty());

  window_.calls.clear();
  call("window_report_unsaved", {{"unsaved", true}});
  // With unsaved work reported, the command asks natively instead of destroying the window.
  call("window_close_after_asking", Json::object());
  ASSERT_EQ(dialogs_.confirms.size(), 1u);
  EXPECT_EQ(window_.calls, Calls{});
  dialogs_.pending_confirm(true);
  EXPECT_EQ(window_.calls, Calls{"destroy"});
}

}  // namespace
}  // namespace vorlith::app
