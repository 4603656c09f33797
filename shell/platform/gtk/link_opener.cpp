/*
 * Passes links to the desktop's default handlers once the navigation policy admits them, and opens
 * files by spawning xdg-open.
 */
#include "shell/platform/gtk/link_opener.h"

#include <gio/gio.h>

#include <iostream>
#include <stdexcept>

#include "shell/platform/gtk/glib_ptr.h"
#include "shell/security/navigation_policy.h"

namespace vorlith::gtk {

bool open_external_link(const char* uri) {
  if (uri == nullptr || !security::is_external_link(uri)) {
    std::cerr << "vorlith: refused to open link " << (uri != nullptr ? uri : "(none)") << "\n";
    return false;
  }
  // The launch is asynchronous, so true only means the link was handed off; a failed launch is
  // just logged from the completion callback.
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

void GtkLinkOpener::open_link(const std::string& uri) {
  if (!open_external_link(uri.c_str())) throw std::runtime_error("Only web, e-mail and telephone links can be opened: " + uri);
}

void GtkLinkOpener::open_file(const std::filesystem::path& path) {
  const std::string program = "xdg-open";
  const std::string argument = path.string();
  // The path is its own argv element and no shell is involved, so spaces or shell characters in it
  // reach xdg-open unchanged.
  const char* argv[] = {program.c_str(), argument.c_str(), nullptr};
  GErrorOut error;
  const auto flags = static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL |
                                              G_SPAWN_STDERR_TO_DEV_NULL | G_SPAWN_STDIN_FROM_DEV_NULL);
  // Throws only if the process cannot be started. The spawned xdg-open is not waited for, so its
  // own failures go unseen.
  if (!g_spawn_async(nullptr, const_cast<char**>(argv), nullptr, flags, nullptr, nullptr, nullptr, error.out())) {
    throw std::runtime_error(error.message());
  }
}

}  // namespace vorlith::gtk
