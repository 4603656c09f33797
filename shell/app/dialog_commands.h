#pragma once

#include "shell/bridge/command_registry.h"
#include "shell/files/file_scope.h"
#include "shell/platform/dialogs.h"

namespace vorlith::app {

// dialog_open, dialog_save, dialog_message and dialog_confirm over the platform's
// dialogs. Each answers when the user has answered, never before. A path the user
// picks becomes part of the file scope: a picked file for reading and writing, a
// picked folder with all it holds.
void register_dialog_commands(bridge::CommandRegistry& registry, files::FileScope& scope, platform::Dialogs& dialogs);

}  // namespace vorlith::app
