#pragma once

#include "shell/bridge/command_registry.h"
#include "shell/files/file_scope.h"

namespace vorlith::engine_bridge {

// compile_manuscript, compile_contents, export_plan and bible_export; their
// arguments are described in the .cpp.
void register_export_commands(bridge::CommandRegistry& registry, files::FileScope& scope);

}  // namespace vorlith::engine_bridge
