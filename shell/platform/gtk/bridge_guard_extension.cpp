// Loaded into the web view's page process. The bridge's message handler is offered
// to every frame of the view, and the shell's side only learns which view a message
// came from, not which frame sent it. So the check of the sending frame is made
// here, where frames are known: every frame but the main frame of an application
// page loses the bridge before any of its scripts runs.
#include <webkit2/webkit-web-extension.h>

#include "shell/security/navigation_policy.h"

namespace {

// The handler object is reached through window.webkit alone; a fixed, empty value
// in its place cannot be redefined by the frame's own scripts.
constexpr const char* kWithdrawBridge = R"(
  for (let o = window; o; o = Object.getPrototypeOf(o)) {
    const d = Object.getOwnPropertyDescriptor(o, 'webkit');
    if (d && d.configurable) delete o.webkit;
  }
  Object.defineProperty(window, 'webkit', { value: undefined, writable: false, configurable: false });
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
  }
  g_object_unref(result);
  g_object_unref(context);
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize(WebKitWebExtension*) {
  g_signal_connect(webkit_script_world_get_default(), "window-object-cleared", G_CALLBACK(on_window_object_cleared),
                   nullptr);
}
