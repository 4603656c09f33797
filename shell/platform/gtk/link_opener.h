#pragma once

namespace vorlith::gtk {

// Hands an http, https, mailto or tel link to the desktop's default handler.
// Returns false (and logs) for any other scheme.
bool open_external_link(const char* uri);

}  // namespace vorlith::gtk
