// Loaded into the web view's page process. The bridge's message handler is offered
// to every frame of the view, and the shell's side only learns which view a message
// came from, not which frame sent it. So the check of the sending frame is made
// here, where frames are known: every frame but the main frame of an application
// page loses the bridge before any of its scripts runs.
#include <webkit2/webkit-web-extension.h>

#include "shell/platform/gtk/bridge_guard.h"
#include "shell/security/navigation_policy.h"

namespace {

// window.webkit itself cannot be replaced (the page may not redefine it either),
// so what it leads to is taken away in this frame's own objects: the namespace's
// messageHandlers and the handlers' postMessage. Nothing is left that could bring
// them back; a frame of the page's own origin could only reach the main frame's
// bridge through its parent, which it is trusted with anyway.
constexpr const char* kWithdrawBridge = R"(
  (() => {
    const namespace = window.webkit;
    if (!namespace) return true;
    const handlers = namespace.messageHandlers;
    const handler = handlers && handlers.host;
    const strip = (object, name) => {
      for (let o = object; o; o = Object.getPrototypeOf(o)) {
        const d = Object.getOwnPropertyDescriptor(o, name);
        if (d && d.configurable) delete o[name];
      }
    };
    if (handler) strip(handler, 'postMessage');
    strip(namespace, 'messageHandlers');
    return !namespace.messageHandlers && !(handler && handler.postMessage);
  })()
)";

bool may_use_bridge(WebKitFrame* frame) {
  const char* uri = webkit_frame_get_uri(frame);
  return webkit_frame_is_main_frame(frame) && uri != nullptr && vorlith::security::is_app_origin(uri);
}

void on_window_object_cleared(WebKitScriptWorld* world, WebKitWebPage*, WebKitFrame* frame, gpointer) {
  if (may_use_bridge(frame)) return;
  JSCContext* context = webkit_frame_get_js_context_for_script_world(frame, world);
  JSCValue* result = jsc_context_evaluate(context, kWithdrawBridge, -1);
  if (JSCException* exception = jsc_context_get_exception(context)) {
    g_warning("vorlith: could not withdraw the bridge from %s: %s", webkit_frame_get_uri(frame),
              jsc_exception_get_message(exception));
  } else if (!jsc_value_to_boolean(result)) {
    g_warning("vorlith: the bridge is still reachable in %s", webkit_frame_get_uri(frame));
  }
  g_object_unref(result);
  g_object_unref(context);
}

void on_page_created(WebKitWebExtension*, WebKitWebPage* page, gpointer) {
  webkit_web_page_send_message_to_view(page, webkit_user_message_new(vorlith::gtk::kBridgeGuardMessage, nullptr),
                                       nullptr, nullptr, nullptr);
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize(WebKitWebExtension* extension) {
  g_signal_connect(webkit_script_world_get_default(), "window-object-cleared", G_CALLBACK(on_window_object_cleared),
                   nullptr);
  g_signal_connect(extension, "page-created", G_CALLBACK(on_page_created), nullptr);
}
