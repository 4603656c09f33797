#pragma once

#include "shell/bridge/command_registry.h"
#include "shell/files/file_scope.h"

namespace vorlith::engine_bridge {

// merge_compare, merge_apply and merge_save_collaboration; their arguments are
// described in the .cpp.
void register_merge_commands(bridge::CommandRegistry& registry, files::FileScope& scope);

}  // namespace vorlith::engine_bridge
