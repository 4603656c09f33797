#pragma once

#include "shell/bridge/command_registry.h"
#include "shell/files/app_dirs.h"
#include "shell/files/file_scope.h"

namespace vorlith::files {

// The fs_… bridge commands. Every path goes through the scope first, on the main
// loop; the file work itself runs on the registry's worker, so a write (with its
// flush to disk) never holds up the window. Writes are atomic.
void register_file_commands(bridge::CommandRegistry& registry, FileScope& scope, const AppDirs& dirs);

}  // namespace vorlith::files
