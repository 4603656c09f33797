#include "shell/engine_bridge/engine_commands.h"

#include "shell/engine_bridge/export_commands.h"
#include "shell/engine_bridge/import_commands.h"
#include "shell/engine_bridge/merge_commands.h"
#include "shell/engine_bridge/project_commands.h"
#include "shell/engine_bridge/spell_commands.h"

namespace vorlith::engine_bridge {

void register_engine_commands(bridge::CommandRegistry& registry, files::FileScope& scope, const files::AppDirs& dirs) {
  // One call per engine module, added as each module gains bridge commands.
  register_project_commands(registry, scope);
  register_spell_commands(registry, dirs);
  register_export_commands(registry, scope);
  register_import_commands(registry, scope);
  register_merge_commands(registry, scope);
}

}  // namespace vorlith::engine_bridge
