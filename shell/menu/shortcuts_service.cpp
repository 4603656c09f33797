/*
 * Connects the shortcut configuration to the live menu and to the bridge commands. ShortcutsState
 * keeps three parts behind separate mutexes: the menu item handles, the file path and the current
 * config. Each helper in the anonymous namespace holds one lock for one short step. load_shortcuts
 * records the path and the config without touching the menu. save_shortcuts changes the menu
 * first, then writes the file, and stores the config only after the write succeeds;
 * reset_shortcuts follows the same order but ignores a failed removal.
 */
#include "shell/menu/shortcuts_service.h"

#include <nlohmann/json.hpp>

#include <system_error>

#include "engine/common/atomic_file.h"

namespace vorlith::menu {

namespace fs = std::filesystem;
using bridge::ArgType;
using bridge::CommandError;
using bridge::Json;

namespace {

void apply_locked(state::ShortcutsState& state, const ShortcutsConfig& config) {
  std::lock_guard lock(state.items_mutex);
  apply_shortcuts(config, state.items);
}

fs::path copy_path(state::ShortcutsState& state) {
  std::lock_guard lock(state.path_mutex);
  // Returns a copy, so the file work that follows runs after the lock is released.
  return state.path;
}

void replace_config(state::ShortcutsState& state, const ShortcutsConfig& config) {
  std::lock_guard lock(state.config_mutex);
  state.config = config;
}

}  // namespace

void load_shortcuts(state::ShortcutsState& state, const fs::path& file) {
  std::optional<std::string> text;
  std::error_code error;
  // The error_code overload keeps a lookup failure from throwing; such a failure is handled like a
  // missing file.
  if (fs::exists(file, error)) {
    try {
      text = files::read_file(file);
    } catch (const std::exception&) {
      text.reset();
    }
  }
  const ShortcutsConfig config = shortcuts_from_file_text(text ? std::optional<std::string_view>(*text) : std::nullopt);
  {
    std::lock_guard lock(state.path_mutex);
    // The path is recorded even when no file exists, so a later save knows where to create it.
    state.path = file.string();
  }
  replace_config(state, config);
}

void apply_shortcuts(const ShortcutsConfig& config, const std::map<std::string, state::MenuItemPtr>& items) {
  const auto& fields = shortcut_fields();
  for (std::size_t i = 0; i < kShortcutCount; ++i) {
    const auto it = items.find(std::string(fields[i].menu_id));
    // Items missing from the map, or held as null, are skipped, and the value at that index goes
    // unused.
    if (it == items.end() || !it->second) continue;
    try {
      it->second->set_accelerator(config.values[i]);
    } catch (...) {
      // The other items still take their accelerators.
    }
  }
}

void register_shortcut_commands(bridge::CommandRegistry& registry, state::ShortcutsState& state) {
  registry.add_sync("get_shortcuts", {}, [&state](const Json&) -> Json {
    ShortcutsConfig copy;
    {
      std::lock_guard lock(state.config_mutex);
      copy = state.config;
    }
    return shortcuts_to_json(copy);
  });

  registry.add_sync("save_shortcuts", {{"config", ArgType::Object}}, [&state](const Json& args) -> Json {
    ShortcutsConfig config;
    try {
      // The config is parsed before anything changes, so a rejected config leaves the menu, the
      // file and the stored config as they were.
      config = shortcuts_from_json(args["config"]);
    } catch (const std::invalid_argument& error) {
      throw CommandError(std::string("Argument 'config' of command 'save_shortcuts' is invalid: ") + error.what() +
                         ".");
    }
    // The menu shows the new accelerators even if the file cannot be written.
    apply_locked(state, config);
    const fs::path path = copy_path(state);
    std::error_code error;
    // A path with no parent part is used as given. Otherwise missing folders are created, and a
    // failure, such as a file standing where a folder should be, is reported with the system's
    // message.
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), error);
    if (error) throw CommandError(error.message());
    try {
      files::write_file_atomically(path, shortcuts_to_text(config));
    } catch (const std::exception& failure) {
      throw CommandError(failure.what());
    }
    // This is reached only after a successful write, so on failure get_shortcuts still returns the
    // old config while the menu already shows the new one.
    replace_config(state, config);
    return nullptr;
  });

  registry.add_sync("reset_shortcuts", {}, [&state](const Json&) -> Json {
    const ShortcutsConfig defaults = ShortcutsConfig::defaults();
    apply_locked(state, defaults);
    const fs::path path = copy_path(state);
    std::error_code ignored;
    // Removal errors are ignored, including the case where no file was ever saved.
    fs::remove(path, ignored);
    replace_config(state, defaults);
    return shortcuts_to_json(defaults);
  });
}

}  // namespace vorlith::menu
