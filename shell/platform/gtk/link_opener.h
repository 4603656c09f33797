#pragma once

#include "shell/platform/link_opener.h"

namespace vorlith::gtk {

// Hands an http, https, mailto or tel link to the desktop's default handler.
// Returns false (and logs) for any other scheme.
bool open_external_link(const char* uri);

// Links through GIO's default handlers, files through xdg-open.
class GtkLinkOpener final : public platform::LinkOpener {
 public:
  void open_link(const std::string& uri) override;
  void open_file(const std::filesystem::path& path) override;
};

}  // namespace vorlith::gtk
