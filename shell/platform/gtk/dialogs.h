#pragma once

#include <gtk/gtk.h>

#include <functional>

#include "shell/bridge/command_registry.h"
#include "shell/files/file_scope.h"

namespace vorlith::gtk {

using ParentWindow = std::function<GtkWindow*()>;

// dialog_open, dialog_save, dialog_message and dialog_confirm. Each answers when
// the user has answered, never before. A path the user picks becomes part of the
// file scope: a picked file for reading and writing, a picked folder with all it
// holds.
void register_dialog_commands(bridge::CommandRegistry& registry, files::FileScope& scope, const ParentWindow& parent);

}  // namespace vorlith::gtk
