#pragma once

#include "shell/bridge/command_registry.h"
#include "shell/files/app_dirs.h"
#include "shell/files/file_scope.h"

namespace vorlith::files {

// The fs_… bridge commands. Every path goes through the scope first; writes are
// atomic.
void register_file_commands(bridge::CommandRegistry& registry, FileScope& scope, const AppDirs& dirs);

}  // namespace vorlith::files
