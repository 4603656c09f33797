// The platform's floor for start-up: the least a GTK program with a WebKitGTK view
// can do before a page is on screen. It opens a window, loads a tiny page and
// prints the time from main() to that page's first paint (two animation frames,
// as the application's pages count it), then quits. bench/startup.mjs runs it
// beside the application so both figures come from the same machine and moment.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <iostream>

namespace {

using Clock = std::chrono::steady_clock;
Clock::time_point process_start;

constexpr const char* kPage =
    "<!doctype html><html><head><meta charset='utf-8'><title>floor</title></head>"
    "<body><p>Floor</p><script>"
    "requestAnimationFrame(() => requestAnimationFrame(() => window.webkit.messageHandlers.floor.postMessage('painted')));"
    "</script></body></html>";

void on_painted(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer) {
  const auto elapsed = std::chrono::duration<double, std::milli>(Clock::now() - process_start);
  std::cout << "floor: first paint after " << elapsed.count() << " ms" << std::endl;
  gtk_main_quit();
}

}  // namespace

int main(int argc, char** argv) {
  process_start = Clock::now();
  gtk_init(&argc, &argv);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  g_signal_connect(content, "script-message-received::floor", G_CALLBACK(on_painted), nullptr);
  webkit_user_content_manager_register_script_message_handler(content, "floor");
  GtkWidget* view = webkit_web_view_new_with_user_content_manager(content);
  g_object_unref(content);

  gtk_container_add(GTK_CONTAINER(window), view);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), kPage, "about:blank");
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
