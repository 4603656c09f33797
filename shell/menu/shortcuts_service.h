#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "shell/bridge/command_registry.h"
#include "shell/state/shell_state.h"

namespace vorlith::menu {

inline constexpr const char* kShortcutsFile = "shortcuts.json";

// Start-up: reads the file (any problem gives the defaults, silently) and records
// the path and the configuration. Nothing is written.
void load_shortcuts(state::ShortcutsState& state, const std::filesystem::path& file);

// Gives each configurable item its accelerator; a missing item or an accelerator
// the menu cannot use is skipped, and a failing item never stops the others.
void apply_shortcuts(const ShortcutsConfig& config, const std::map<std::string, state::MenuItemPtr>& items);

// get_shortcuts, save_shortcuts and reset_shortcuts. Each takes the items, path
// and config locks one after another, never two at once.
void register_shortcut_commands(bridge::CommandRegistry& registry, state::ShortcutsState& state);

}  // namespace vorlith::menu
