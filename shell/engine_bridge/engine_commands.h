#pragma once

#include "shell/bridge/command_registry.h"
#include "shell/files/app_dirs.h"
#include "shell/files/file_scope.h"

namespace vorlith::engine_bridge {

// The engine's bridge commands (project_…, compile_…, export_…, import_…, merge_…,
// spell_…). Each module's commands live in <module>_commands.cpp beside this file.
void register_engine_commands(bridge::CommandRegistry& registry, files::FileScope& scope, const files::AppDirs& dirs);

}  // namespace vorlith::engine_bridge
