#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "shell/assets/asset_table.h"
#include "shell/bridge/command_registry.h"
#include "shell/bridge/transfers.h"
#include "shell/files/app_dirs.h"

namespace vorlith::gtk {

struct PointerPress {
  guint button;
  double x_root;
  double y_root;
  guint32 time;
};

// The one web view of the main window: serves app://main from the asset table,
// keeps its storage in the application's own folder, guards navigation and hands
// bridge messages from the application's pages to the command registry.
class MainWebView {
 public:
  struct Options {
    files::AppDirs dirs;
    bool automation = false;
  };

  MainWebView(const Options& options, const assets::AssetTable& assets, const bridge::CommandRegistry& commands);
  ~MainWebView();
  MainWebView(const MainWebView&) = delete;
  MainWebView& operator=(const MainWebView&) = delete;

  GtkWidget* widget() const { return GTK_WIDGET(view_); }
  WebKitWebView* view() const { return view_; }

  void load(const char* uri);
  // Scripts are constants of the shell; page or user data never enters them.
  void run_constant_script(const char* script);

  const std::optional<PointerPress>& last_press() const { return last_press_; }

  // Called when a new page starts (load committed) or the page's process dies:
  // whatever the previous page asked of the window no longer holds.
  std::function<void()> on_page_reset;
  std::function<void(const char* title)> on_title;
  // The page (window.close()) or an automation session closed the view.
  std::function<void()> on_close;
  // A real button or key press reached the view (never one the page's script made).
  std::function<void()> on_user_input;

 private:
  static void serve_asset(WebKitURISchemeRequest* request, gpointer self);
  static gboolean decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                gpointer self);
  static gboolean on_bridge_message(WebKitUserContentManager* manager, JSCValue* value, WebKitScriptMessageReply* reply,
                                    gpointer self);
  static gboolean on_button_press(GtkWidget* widget, GdkEventButton* event, gpointer self);
  static gboolean on_key_press(GtkWidget* widget, GdkEventKey* event, gpointer self);
  static void on_automation_started(WebKitWebContext* context, WebKitAutomationSession* session, gpointer self);

  const assets::AssetTable& assets_;
  const bridge::CommandRegistry& commands_;
  const bool automation_;
  // The page process reported its bridge guard (see bridge_guard.h).
  bool bridge_guarded_ = false;
  WebKitWebContext* context_ = nullptr;
  WebKitWebView* view_ = nullptr;
  std::optional<PointerPress> last_press_;
  // Large messages and answers under way with the current page; replies still
  // pending when the page goes hold on to it.
  std::shared_ptr<bridge::Transfers> transfers_ = std::make_shared<bridge::Transfers>();
};

}  // namespace vorlith::gtk
