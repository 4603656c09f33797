/*
 * Implements the main window's WebKitGTK view: it builds a web context whose storage lives under
 * the application's data folder, serves the app scheme from the asset table or an embedded
 * service, judges every navigation, and passes script messages from the "host" handler to the
 * command registry. The app scheme handler sends /api/ paths to the service on a worker thread and
 * answers them back on the main thread; every other path is answered synchronously from the asset
 * table. Bridge calls are answered only after the page process has reported its guard and while
 * the view shows an application origin. Large bridge messages and answers move in parts through
 * one shared Transfers object, which is cleared whenever a page commits or its process dies.
 */
#include "shell/platform/gtk/web_view.h"

#include <libsoup/soup.h>

#include <algorithm>
#include <iostream>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <nlohmann/json.hpp>

#include "shell/app_identity.h"
#include "shell/files/app_dirs.h"
#include "shell/platform/gtk/bridge_guard.h"
#include "shell/platform/gtk/glib_ptr.h"
#include "shell/platform/gtk/link_opener.h"
#include "shell/security/navigation_policy.h"
#include "vorlith/content_security_policy.h"
#include "vorlith/version.h"

namespace vorlith::gtk {

namespace {

// Answers one bridge call through WebKit's reply object. A call the page posted
// as text is answered as text (see bridge::Transfers): small answers as one
// string, large ones kept for the page to take in parts, so the window's thread
// never converts a large value. A call posted as a value is answered as a value.
class ScriptReply final : public bridge::Reply {
 public:
  // Takes its own references on the reply and the context, so the object can outlive the signal
  // handler that created it; a null transfers pointer selects value answers.
  ScriptReply(WebKitScriptMessageReply* reply, JSCContext* context, std::shared_ptr<bridge::Transfers> transfers)
      : reply_(webkit_script_message_reply_ref(reply)), context_(retain(context)), transfers_(std::move(transfers)) {}
  // reject_if_unanswered runs before the reply reference is dropped, so the reply is still valid
  // while the base class uses it.
  ~ScriptReply() override {
    reject_if_unanswered();
    webkit_script_message_reply_unref(reply_);
  }
  // Each instance owns exactly one reply reference; a copy would release it twice.
  ScriptReply(const ScriptReply&) = delete;
  ScriptReply& operator=(const ScriptReply&) = delete;

 protected:
  // The strict handler throws on strings that are not valid UTF-8; that failure becomes a
  // rejection instead of escaping into WebKit's signal code.
  void send_value(const bridge::Json& value) override {
    std::string text;
    try {
      text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
    } catch (const std::exception&) {
      send_error("The command produced text that is not valid UTF-8.");
      return;
    }
    send_serialized(std::move(text));
  }
  // Picks one of three answer forms. If part_bytes() were 1000, an 800-byte text goes back as one
  // string, while a 5000-byte text is kept in transfers_ and the page receives
  // {"transfer":id,"parts":n} as a value, which it then pulls with {take} messages.
  void send_serialized(std::string json_text) override {
    if (!transfers_) {
      GObjectPtr<JSCValue> result(jsc_value_new_from_json(context_.get(), json_text.c_str()));
      webkit_script_message_reply_return_value(reply_, result.get());
    } else if (json_text.size() <= transfers_->part_bytes()) {
      return_text(json_text);
    } else {
      const auto kept = transfers_->keep(std::move(json_text));
      const std::string handle = bridge::Json{{"transfer", kept.id}, {"parts", kept.parts}}.dump();
      GObjectPtr<JSCValue> result(jsc_value_new_from_json(context_.get(), handle.c_str()));
      webkit_script_message_reply_return_value(reply_, result.get());
    }
  }
  // The message reaches the page as the rejection of its pending call.
  void send_error(const std::string& message) override {
    webkit_script_message_reply_return_error_message(reply_, message.c_str());
  }

 private:
  // The GBytes carries an explicit length, so the text does not need a terminating NUL. The local
  // reference is dropped as soon as the JSC string exists.
  void return_text(std::string_view text) {
    GBytes* bytes = g_bytes_new(text.data(), text.size());
    GObjectPtr<JSCValue> result(jsc_value_new_string_from_bytes(context_.get(), bytes));
    g_bytes_unref(bytes);
    webkit_script_message_reply_return_value(reply_, result.get());
  }

  // Owned reference, released in the destructor after any late rejection has been sent.
  WebKitScriptMessageReply* reply_;
  GObjectPtr<JSCContext> context_;
  std::shared_ptr<bridge::Transfers> transfers_;  // null: answer with values
};

// A property of a posted object, when it is there.
GObjectPtr<JSCValue> property(JSCValue* object, const char* name) {
  // Non-objects and missing properties both give an empty pointer, which callers test as false.
  if (!jsc_value_is_object(object) || !jsc_value_object_has_property(object, name)) return GObjectPtr<JSCValue>();
  return GObjectPtr<JSCValue>(jsc_value_object_get_property(object, name));
}

// Null and non-string values give nullopt. A string is copied out of its GBytes together with its
// length, and a null data pointer counts as no bytes.
std::optional<std::string> text_of(JSCValue* value) {
  if (value == nullptr || !jsc_value_is_string(value)) return std::nullopt;
  GBytes* bytes = jsc_value_to_string_as_bytes(value);
  if (bytes == nullptr) return std::nullopt;
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  std::string text(data != nullptr ? data : "", size);
  g_bytes_unref(bytes);
  return text;
}

// Accepts only whole numbers from 0 to 4294967295. 3.5 fails the round trip because 3 != 3.5, and
// -1 fails the range test. NaN fails too, since every comparison with it is false; that is why the
// range test is negated as a whole.
std::optional<std::uint32_t> number_of(JSCValue* value) {
  if (value == nullptr || !jsc_value_is_number(value)) return std::nullopt;
  const double number = jsc_value_to_double(value);
  if (!(number >= 0 && number <= 4294967295.0) || number != static_cast<double>(static_cast<std::uint32_t>(number))) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(number);
}

// Every failure of the app scheme is reported as G_IO_ERROR_NOT_FOUND, including a refused method
// or an asset loader error.
void finish_with_error(WebKitURISchemeRequest* request, const std::string& message) {
  GErrorPtr error(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, message.c_str()));
  webkit_uri_scheme_request_finish_error(request, error.get());
}

// One MiB. read_body throws a 413 failure as soon as the collected body grows past it.
constexpr gsize kMaxApiBody = 1 << 20;

// One /api/ request on its way through the service.
struct ApiCall {
  WebKitURISchemeRequest* request;  // a reference of its own
  GInputStream* body;               // nullable, a reference of its own
  // Holds its own share of the service, so the service stays alive while the worker thread is
  // using it.
  std::shared_ptr<const app::EmbeddedService> service;
  service::Request call;
  service::Response response;

  // Runs when the GTask frees its task data, after the answer has been sent on the main thread.
  ~ApiCall() {
    if (body != nullptr) g_object_unref(body);
    g_object_unref(request);
  }
};

// Blocking reads in 16 KiB chunks on the worker thread. A return of 0 ends the body, and so does a
// negative return, so a read error yields a short body instead of a failure. The limit is checked
// after appending, so exactly 1048576 bytes pass and one byte more throws.
std::string read_body(GInputStream* stream) {
  std::string body;
  if (stream == nullptr) return body;
  char buffer[16384];
  for (;;) {
    const gssize n = g_input_stream_read(stream, buffer, sizeof buffer, nullptr, nullptr);
    if (n <= 0) break;
    body.append(buffer, static_cast<std::size_t>(n));
    if (body.size() > kMaxApiBody) throw service::ServiceFailure(413, "The request is too large.");
  }
  return body;
}

// The body string is moved to the heap and owned by the GBytes, whose free function deletes it
// once the memory stream releases it, so the bytes are never copied again.
void answer_api(WebKitURISchemeRequest* request, const service::Response& reply) {
  auto* text = new std::string(reply.body_text());
  GBytes* bytes = g_bytes_new_with_free_func(
      text->data(), text->size(), [](gpointer data) { delete static_cast<std::string*>(data); }, text);
  GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes));
  const auto size = static_cast<gint64>(g_bytes_get_size(bytes));
  g_bytes_unref(bytes);
  GObjectPtr<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(stream.get(), size));
  webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(reply.status), nullptr);
  webkit_uri_scheme_response_set_content_type(response.get(), "application/json");
  // Allow and Retry-After are added only when the service set them; a retry_after of 0 means no
  // header.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", "application/json; charset=utf-8");
  soup_message_headers_append(headers, "Cache-Control", "no-store");
  soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
  if (!reply.allow.empty()) soup_message_headers_append(headers, "Allow", reply.allow.c_str());
  if (reply.retry_after > 0) {
    soup_message_headers_append(headers, "Retry-After", std::to_string(reply.retry_after).c_str());
  }
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace

// Order matters: the context with its data manager, scheme and signal setup must exist before the
// view is created with it.
MainWebView::MainWebView(const Options& options, const assets::AssetTable& assets,
                         const bridge::CommandRegistry& commands)
    : assets_(assets), commands_(commands), automation_(options.automation), service_(options.service) {
  // Site data lives in web_data and the HTTP cache in its "cache" subfolder.
  const auto web_data = options.dirs.web_data.string();
  const auto web_cache = (options.dirs.web_data / "cache").string();
  GObjectPtr<WebKitWebsiteDataManager> data_manager(webkit_website_data_manager_new(
      "base-data-directory", web_data.c_str(), "base-cache-directory", web_cache.c_str(), nullptr));
  context_ = webkit_web_context_new_with_website_data_manager(data_manager.get());
  webkit_web_context_set_cache_model(context_, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);

  // The page process's guard of the bridge (see bridge_guard_extension.cpp).
  GCharPtr executable(g_file_read_link("/proc/self/exe", nullptr));
  // If the executable path cannot be read, no extensions folder is set, so the guard extension
  // never loads, bridge_guarded_ stays false and every bridge call is refused.
  if (executable) {
    const auto extensions = files::web_extensions_folder(executable.get());
    webkit_web_context_set_web_extensions_directory(context_, extensions.c_str());
  }

  webkit_web_context_register_uri_scheme(context_, "app", &MainWebView::serve_asset, this, nullptr);
  auto* security = webkit_web_context_get_security_manager(context_);
  // Secure and CORS-enabled, the app scheme behaves like an HTTPS origin for features and fetches.
  webkit_security_manager_register_uri_scheme_as_secure(security, "app");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "app");

  // Automation is enabled only when the options ask for it; the session then drives this same view
  // (see on_automation_started).
  if (options.automation) {
    webkit_web_context_set_automation_allowed(context_, TRUE);
    g_signal_connect(context_, "automation-started", G_CALLBACK(&MainWebView::on_automation_started), this);
  }

  GObjectPtr<WebKitUserContentManager> content(webkit_user_content_manager_new());
  // The "::host" detail matches the handler name registered next, so only messages posted to that
  // handler arrive here.
  g_signal_connect(content.get(), "script-message-with-reply-received::host",
                   G_CALLBACK(&MainWebView::on_bridge_message), this);
  // A null world name registers the handler in the page's default script world.
  webkit_user_content_manager_register_script_message_handler_with_reply(content.get(), "host", nullptr);

  GObjectPtr<WebKitSettings> settings(webkit_settings_new());
  // Developer tools appear only when VORLITH_DEVTOOLS is set. Console output goes to stdout under
  // automation or that variable.
  webkit_settings_set_enable_developer_extras(settings.get(), g_getenv("VORLITH_DEVTOOLS") != nullptr);
  webkit_settings_set_enable_write_console_messages_to_stdout(settings.get(),
                                                              options.automation || g_getenv("VORLITH_DEVTOOLS"));
  webkit_settings_set_javascript_can_open_windows_automatically(settings.get(), FALSE);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings.get(), FALSE);

  // is-controlled-by-automation is a construct-time property, so it has to be passed here rather
  // than set afterwards.
  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_, "user-content-manager",
                                       content.get(), "settings", settings.get(), "is-controlled-by-automation",
                                       options.automation ? TRUE : FALSE, nullptr));
  // Sinks the floating reference, so view_ stays alive when it is removed from a container; the
  // destructor releases it.
  g_object_ref_sink(view_);

  g_signal_connect(view_, "decide-policy", G_CALLBACK(&MainWebView::decide_policy), this);
  g_signal_connect(view_, "button-press-event", G_CALLBACK(&MainWebView::on_button_press), this);
  g_signal_connect(view_, "key-press-event", G_CALLBACK(&MainWebView::on_key_press), this);
  // Only the commit of a new page matters here: parts kept for the previous page can no longer be
  // asked for.
  g_signal_connect(view_, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer self) {
                     auto* me = static_cast<MainWebView*>(self);
                     if (event != WEBKIT_LOAD_COMMITTED) return;
                     me->transfers_->clear();
                     if (me->on_page_reset) me->on_page_reset();
                   }),
                   this);
  // A new page process has not loaded the guard yet, so the bridge stays closed until it reports
  // again.
  g_signal_connect(view_, "web-process-terminated",
                   G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self) {
                     auto* me = static_cast<MainWebView*>(self);
                     me->bridge_guarded_ = false;  // the next page process reports its own guard
                     me->transfers_->clear();
                     if (me->on_page_reset) me->on_page_reset();
                   }),
                   this);
  // Only the guard message is claimed, by returning TRUE; any other user message returns FALSE and
  // is left to other handlers.
  g_signal_connect(view_, "user-message-received",
                   G_CALLBACK(+[](WebKitWebView*, WebKitUserMessage* message, gpointer self) -> gboolean {
                     if (g_strcmp0(webkit_user_message_get_name(message), kBridgeGuardMessage) != 0) return FALSE;
                     static_cast<MainWebView*>(self)->bridge_guarded_ = true;
                     return TRUE;
                   }),
                   this);
  g_signal_connect(view_, "notify::title", G_CALLBACK(+[](WebKitWebView* view, GParamSpec*, gpointer self) {
                     auto* me = static_cast<MainWebView*>(self);
                     if (me->on_title) me->on_title(webkit_web_view_get_title(view));
                   }),
                   this);
  // Hands the close request to the owner; this view does not destroy itself.
  g_signal_connect(view_, "close", G_CALLBACK(+[](WebKitWebView*, gpointer self) {
                     auto* me = static_cast<MainWebView*>(self);
                     if (me->on_close) me->on_close();
                   }),
                   this);
  // The page has its own menus; a new window from the page is never wanted.
  g_signal_connect(view_, "create",
                   G_CALLBACK(+[](WebKitWebView*, WebKitNavigationAction*, gpointer) -> GtkWidget* { return nullptr; }),
                   nullptr);
}

// Handlers are disconnected before the unref, so no signal can reach this destroyed object if
// something else still holds the view.
MainWebView::~MainWebView() {
  g_signal_handlers_disconnect_by_data(view_, this);
  g_object_unref(view_);
  g_object_unref(context_);
}

void MainWebView::load(const char* uri) { webkit_web_view_load_uri(view_, uri); }

// No callback is passed, so the script's result and any error are discarded.
void MainWebView::run_constant_script(const char* script) {
  webkit_web_view_evaluate_javascript(view_, script, -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// Checks run in a fixed order: origin first, then the /api/ route, and only then the method. The
// service therefore sees every method, while assets accept only GET and HEAD; a null method is
// treated as a read.
void MainWebView::serve_asset(WebKitURISchemeRequest* request, gpointer self) {
  auto* me = static_cast<MainWebView*>(self);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  if (!security::is_app_origin(uri)) {
    finish_with_error(request, std::string("Not an application page: ") + uri);
    return;
  }
  if (app::is_service_path(webkit_uri_scheme_request_get_path(request))) {
    me->serve_api(request);
    return;
  }
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  if (method != nullptr && g_strcmp0(method, "GET") != 0 && g_strcmp0(method, "HEAD") != 0) {
    finish_with_error(request, "The application's pages are read-only.");
    return;
  }
  // A loader exception becomes an error response for this request rather than escaping the scheme
  // callback.
  std::optional<assets::ResolvedAsset> asset;
  try {
    asset = me->assets_.load(webkit_uri_scheme_request_get_path(request));
  } catch (const std::exception& error) {
    finish_with_error(request, error.what());
    return;
  }
  if (!asset) {
    finish_with_error(request, std::string("No such page: ") + uri);
    return;
  }
  // Same ownership scheme as answer_api: the GBytes owns the moved content and deletes it when the
  // stream is done with it.
  auto* content = new std::string(std::move(asset->content));
  GBytes* bytes = g_bytes_new_with_free_func(
      content->data(), content->size(), [](gpointer data) { delete static_cast<std::string*>(data); }, content);
  GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes));
  const auto size = static_cast<gint64>(g_bytes_get_size(bytes));
  g_bytes_unref(bytes);

  GObjectPtr<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(stream.get(), size));
  // Every asset that was found is answered with status 200.
  webkit_uri_scheme_response_set_status(response.get(), 200, nullptr);
  webkit_uri_scheme_response_set_content_type(response.get(), asset->content_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  // Pages may connect only to themselves and to the configured service.
  soup_message_headers_append(headers, "Content-Security-Policy", security::kContentSecurityPolicy);
  soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
  soup_message_headers_append(headers, "Content-Type", asset->content_type.c_str());
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

// Without a configured service, each /api/ call is answered 503 at once.
void MainWebView::serve_api(WebKitURISchemeRequest* request) {
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  if (!service_) {
    answer_api(request, {503, {{"error", app::EmbeddedService::kUnavailable}}});
    return;
  }
  // The path and query as sent, from the part after "app://main".
  std::string_view target(uri);
  target.remove_prefix(std::min(target.size(), std::string_view("app://main").size()));
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  const char* authorization = headers != nullptr ? soup_message_headers_get_one(headers, "Authorization") : nullptr;
  // ApiCall takes its own request reference, so the request survives until the worker finishes and
  // the answer is sent.
  auto* call = new ApiCall{WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request)), webkit_uri_scheme_request_get_http_body(request),
                           service_,
                           service::Request::from_target(method != nullptr ? method : "GET", target,
                                                         authorization != nullptr ? authorization : ""),
                           {}};
  // The completion callback runs in the thread-default main context where the task was created, so
  // answer_api talks to WebKit from that thread rather than from the worker.
  GTask* task = g_task_new(nullptr, nullptr,
                           [](GObject*, GAsyncResult* result, gpointer) {
                             auto* done = static_cast<ApiCall*>(g_task_get_task_data(G_TASK(result)));
                             answer_api(done->request, done->response);
                           },
                           nullptr);
  // The ApiCall is deleted when the task is finalized, which releases its references.
  g_task_set_task_data(task, call, [](gpointer data) { delete static_cast<ApiCall*>(data); });
  // On the worker thread only ServiceFailure is turned into an error response; the returned
  // boolean just signals completion.
  g_task_run_in_thread(task, [](GTask* running, gpointer, gpointer data, GCancellable*) {
    auto* work = static_cast<ApiCall*>(data);
    try {
      work->call.body = read_body(work->body);
      work->response = work->service->handle(work->call);
    } catch (const service::ServiceFailure& failure) {
      work->response = {failure.status(), {{"error", failure.what()}}};
    }
    g_task_return_boolean(running, TRUE);
  });
  // The running task holds its own reference, so dropping this one does not cancel it.
  g_object_unref(task);
}

// Response and other decision types return FALSE, leaving them to WebKit's default handling.
gboolean MainWebView::decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                    gpointer self) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    return FALSE;
  }
  auto* me = static_cast<MainWebView*>(self);
  auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // The request carries whether the page asked for a new window, whether a user gesture caused it,
  // and whether automation is on.
  const security::NavigationRequest request{uri != nullptr ? uri : "",
                                            type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION,
                                            webkit_navigation_action_is_user_gesture(action) != FALSE, me->automation_};
  const auto verdict = security::judge_navigation(request);
  switch (verdict.verdict) {
    case security::NavigationVerdict::Load:
      webkit_policy_decision_use(decision);
      return TRUE;
    // Ignores the requested URI and loads the canonical one instead, which comes back through this
    // handler as a new decision.
    case security::NavigationVerdict::LoadCanonical:
      webkit_policy_decision_ignore(decision);
      webkit_web_view_load_uri(me->view_, verdict.uri.c_str());
      return TRUE;
    // Hands the link to the desktop and keeps the view where it is.
    case security::NavigationVerdict::OpenExternally:
      open_external_link(uri);
      webkit_policy_decision_ignore(decision);
      return TRUE;
    case security::NavigationVerdict::Block:
      break;
  }
  // Blocked navigations are logged to stderr and ignored.
  std::cerr << "vorlith: blocked navigation to " << (uri != nullptr ? uri : "(none)") << "\n";
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

// Every message is answered, and the handler always returns TRUE, so WebKit never falls back to
// its own reply.
gboolean MainWebView::on_bridge_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                                        gpointer self) {
  auto* me = static_cast<MainWebView*>(self);
  JSCContext* context = jsc_value_get_context(value);
  // The sending frame is checked in the page process, which alone knows it: only
  // the main frame of an application page keeps the bridge. Without that guard in
  // place nothing is answered; the view's address is checked as well.
  const auto refuse = [&](const char* message) {
    // Refusals use a value reply without transfers, since no parts are involved.
    std::make_shared<ScriptReply>(reply, context, nullptr)->reject(message);
    return TRUE;
  };
  if (!me->bridge_guarded_) return refuse("The bridge is not available: the page's guard is not in place.");
  const char* page = webkit_web_view_get_uri(me->view_);
  if (page == nullptr || !security::is_app_origin(page)) {
    return refuse("The bridge only answers the application's own pages.");
  }

  // What the page posts (see bridge::Transfers):
  //   "…"                          a whole message as JSON text, answered as text
  //   {transfer, part, last}       a part of a large message; the last part is the call
  //   {take}                       the next part of a large answer
  //   {cmd, args}                  a message as a value, answered as a value (tools, tests)
  const auto as_text = [&] { return std::make_shared<ScriptReply>(reply, context, me->transfers_); };
  // A plain string is a whole JSON message; it is answered as text, in parts if the answer is
  // large.
  if (auto message = text_of(value)) {
    me->commands_.dispatch(std::move(*message), as_text());
    return TRUE;
  }
  // An id that is not a whole number, or one with no parts left, is rejected instead of answered.
  if (const auto take = property(value, "take")) {
    const auto id = number_of(take.get());
    const auto part = id ? me->transfers_->take_part(*id) : std::nullopt;
    if (!part) {
      as_text()->reject("Malformed bridge message: no such answer to take.");
    } else {
      as_text()->resolve_serialized(std::move(*part));  // a part is never longer than one text answer
    }
    return TRUE;
  }
  // All three fields must be present and well typed. A part that is not the last is resolved with
  // null so the page sends the next one; the last part completes the text, which is dispatched as
  // one call on the same reply.
  if (const auto transfer = property(value, "transfer")) {
    const auto answer = as_text();
    const auto id = number_of(transfer.get());
    const auto part = text_of(property(value, "part").get());
    const auto last = property(value, "last");
    if (!id || !part || !last || !jsc_value_is_boolean(last.get())) {
      answer->reject("Malformed bridge message: a part needs its transfer number, text and whether it is the last.");
      return TRUE;
    }
    std::optional<std::string> whole;
    try {
      whole = me->transfers_->add_part(*id, *part, jsc_value_to_boolean(last.get()) != FALSE);
    } catch (const bridge::CommandError& error) {
      answer->reject(error.what());
      return TRUE;
    }
    if (whole) {
      me->commands_.dispatch(std::move(*whole), answer);
    } else {
      answer->resolve(nullptr);
    }
    return TRUE;
  }
  // Any other value is re-serialized as compact JSON and dispatched, then answered as a value.
  auto as_value = std::make_shared<ScriptReply>(reply, context, nullptr);
  GCharPtr json(jsc_value_to_json(value, 0));
  if (!json) {
    as_value->reject("Malformed bridge message: not JSON.");
    return TRUE;
  }
  me->commands_.dispatch(std::string_view(json.get()), as_value);
  return TRUE;
}

// Only single presses are recorded, so double and triple click events keep the first press. The
// coordinates are root-window coordinates.
gboolean MainWebView::on_button_press(GtkWidget*, GdkEventButton* event, gpointer self) {
  auto* me = static_cast<MainWebView*>(self);
  if (event->type == GDK_BUTTON_PRESS) {
    me->last_press_ = PointerPress{event->button, event->x_root, event->y_root, event->time};
  }
  if (me->on_user_input) me->on_user_input();
  return FALSE;  // the page still receives every click
}

gboolean MainWebView::on_key_press(GtkWidget*, GdkEventKey*, gpointer self) {
  auto* me = static_cast<MainWebView*>(self);
  if (me->on_user_input) me->on_user_input();
  return FALSE;  // and every key
}

// Names the session's application after the product and its version, and answers create-web-view
// with the existing view, so a session drives the main view instead of opening another.
void MainWebView::on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self) {
  auto* info = webkit_application_info_new();
  webkit_application_info_set_name(info, kProductName);
  webkit_application_info_set_version(info, kVersionMajor, kVersionMinor, kVersionPatch);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view",
                   G_CALLBACK(+[](WebKitAutomationSession*, gpointer data) -> WebKitWebView* {
                     return static_cast<MainWebView*>(data)->view_;
                   }),
                   self);
}

}  // namespace vorlith::gtk
