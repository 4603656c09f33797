#pragma once

namespace vorlith::gtk {

// What the page process's bridge guard (bridge_guard_extension.cpp) tells the view
// when it is in place for a page; until the view has heard it, the bridge answers
// no one, so a page process that came up without the guard cannot use it.
inline constexpr const char* kBridgeGuardMessage = "vorlith-bridge-guarded";

}  // namespace vorlith::gtk
