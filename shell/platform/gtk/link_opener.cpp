#include "shell/platform/gtk/link_opener.h"

#include <gio/gio.h>

#include <iostream>

#include "shell/security/navigation_policy.h"

namespace vorlith::gtk {

bool open_external_link(const char* uri) {
  if (uri == nullptr || !security::is_external_link(uri)) {
    std::cerr << "vorlith: refused to open link " << (uri != nullptr ? uri : "(none)") << "\n";
    return false;
  }
  g_app_info_launch_default_for_uri_async(
      uri, nullptr, nullptr,
      +[](GObject*, GAsyncResult* result, gpointer) {
        GError* error = nullptr;
        if (!g_app_info_launch_default_for_uri_finish(result, &error)) {
          std::cerr << "vorlith: could not open link: " << error->message << "\n";
          g_error_free(error);
        }
      },
      nullptr);
  return true;
}

}  // namespace vorlith::gtk
