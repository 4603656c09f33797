#pragma once

#include "shell/bridge/command_registry.h"
#include "shell/files/app_dirs.h"
#include "shell/files/file_scope.h"
#include "shell/files/io_queue.h"

namespace vorlith::files {

// Runs file work at once on the caller's thread (tests, tools without a main loop).
IoQueue& inline_io_queue();

// The fs_… bridge commands. Every path goes through the scope first, on the main
// loop; the file work itself runs on `io`, so a write (with its flush to disk)
// never holds up the window. Writes are atomic.
void register_file_commands(bridge::CommandRegistry& registry, FileScope& scope, const AppDirs& dirs,
                            IoQueue& io = inline_io_queue());

}  // namespace vorlith::files
