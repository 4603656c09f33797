#pragma once

#include "shell/bridge/command_registry.h"
#include "shell/files/file_scope.h"

namespace vorlith::engine_bridge {

// import_outline, import_scrivener_read and import_scrivener_build; their
// arguments are described in the .cpp.
void register_import_commands(bridge::CommandRegistry& registry, files::FileScope& scope);

}  // namespace vorlith::engine_bridge
