#pragma once

#include "shell/bridge/command_registry.h"
#include "shell/files/file_scope.h"

namespace vorlith::engine_bridge {

// project_read and project_write; their arguments are described in the .cpp.
void register_project_commands(bridge::CommandRegistry& registry, files::FileScope& scope);

}  // namespace vorlith::engine_bridge
