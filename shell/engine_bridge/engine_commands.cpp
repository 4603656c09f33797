#include "shell/engine_bridge/engine_commands.h"

namespace vorlith::engine_bridge {

void register_engine_commands(bridge::CommandRegistry&, files::FileScope&, const files::AppDirs&) {
  // One call per engine module, added as each module gains bridge commands.
}

}  // namespace vorlith::engine_bridge
