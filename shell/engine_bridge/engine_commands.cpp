#include "shell/engine_bridge/engine_commands.h"

#include "shell/engine_bridge/spell_commands.h"

namespace vorlith::engine_bridge {

void register_engine_commands(bridge::CommandRegistry& registry, files::FileScope&, const files::AppDirs& dirs) {
  // One call per engine module, added as each module gains bridge commands.
  register_spell_commands(registry, dirs);
}

}  // namespace vorlith::engine_bridge
