/*
 * Holds the fixed table of configurable menu commands and converts a ShortcutsConfig to and from
 * JSON. A field's position in shortcut_fields() is the index of its accelerator in
 * ShortcutsConfig::values, so every function here walks the same table by index to pair names,
 * menu ids and values. defaults() fills the values from each field's fallback. shortcuts_from_json
 * starts from those defaults and overrides only the members the record has, while the two writers
 * emit every field back. shortcuts_from_file_text wraps parsing in the start-up rule that any
 * failure, or a version below 2, gives the defaults.
 */
#include "shell/menu/shortcuts_config.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <stdexcept>

namespace vorlith::menu {

const std::array<ShortcutField, kShortcutCount>& shortcut_fields() {
  // The function-local constexpr array is built at compile time and returned by reference, so
  // every caller shares one table. Its order is the index order of ShortcutsConfig::values and the
  // member order shortcuts_to_text writes. Entries whose fallback is std::nullopt have no default
  // accelerator.
  static constexpr std::array<ShortcutField, kShortcutCount> kFields{{
      {"view_locations", "view-locations", "Locations", "View", "CmdOrCtrl+Shift+L"},
      {"view_sq", "view-sq", "Story Questions", "View", std::nullopt},
      {"view_kn", "view-kn", "Story Knowledge", "View", "CmdOrCtrl+Shift+K"},
      {"view_pp", "view-pp", "Plant & Payoff", "View", "CmdOrCtrl+Shift+P"},
      {"view_timeline", "view-timeline", "Timeline", "View", "CmdOrCtrl+Shift+T"},
      {"view_wc", "view-wc", "Word Count", "View", "CmdOrCtrl+Shift+W"},
      {"view_notes", "view-notes", "Notes", "View", "CmdOrCtrl+Shift+N"},
      {"view_pomodoro", "view-pomodoro", "Pomodoro Timer", "View", "CmdOrCtrl+Shift+R"},
      {"view_starter", "view-starter-beats", "Starter Beats", "View", "CmdOrCtrl+Shift+B"},
      {"view_compact", "view-compact", "Full / Compact", "View", "CmdOrCtrl+Shift+F"},
      {"view_waveform", "view-waveform", "Waveform", "View", "CmdOrCtrl+Shift+E"},
      {"view_dashboard", "view-dashboard", "Dashboard", "View", "CmdOrCtrl+D"},
      {"toggle_dark", "toggle-dark-mode", "Toggle Dark Mode", "View", std::nullopt},
      {"add_board", "add-board", "Board", "Add", "CmdOrCtrl+Alt+B"},
      {"add_track", "add-track", "Track", "Add", "CmdOrCtrl+Alt+T"},
      {"add_char", "add-character", "Character", "Add", "CmdOrCtrl+Alt+C"},
      {"add_location", "add-location", "Location", "Add", "CmdOrCtrl+Alt+L"},
      {"add_pp", "add-pp", "Plant & Payoff", "Add", "CmdOrCtrl+Alt+P"},
      {"add_sq", "add-sq", "Story Question", "Add", "CmdOrCtrl+Alt+Q"},
      {"add_kn", "add-kn", "Story Knowledge", "Add", "CmdOrCtrl+Alt+K"},
      {"add_beat_before", "add-beat-before", "Beat Card Before", "Add", "CmdOrCtrl+Alt+Left"},
      {"add_beat_after", "add-beat-after", "Beat Card After", "Add", "CmdOrCtrl+Alt+Right"},
      {"add_beat_to_stack", "add-beat-to-stack", "Add to Stack", "Add", "CmdOrCtrl+Alt+S"},
      {"char_profiles", "char-profiles", "Profiles", "Characters", "CmdOrCtrl+Alt+Shift+C"},
      {"char_cmm_matrix", "char-cmm-matrix", "Conflicts & Connections", "Characters", "CmdOrCtrl+Alt+Shift+M"},
      {"char_cmm_tree", "char-cmm-tree", "Character Map", "Characters", "CmdOrCtrl+Alt+Shift+T"},
      {"nav_planner", "nav-planner", "Scene Planner", "Navigate", "CmdOrCtrl+1"},
      {"nav_atlas", "nav-atlas", "Story Atlas", "Navigate", "CmdOrCtrl+2"},
      {"nav_clinic", "nav-clinic", "The Clinic", "Navigate", "CmdOrCtrl+3"},
      {"nav_index", "nav-index", "Index", "Navigate", "CmdOrCtrl+4"},
      {"file_export", "file-export", "Export", "File", "CmdOrCtrl+E"},
      {"help_probe", "help-probe", "Probe Search", "Help", std::nullopt},
  }};
  return kFields;
}

ShortcutsConfig ShortcutsConfig::defaults() {
  ShortcutsConfig config;
  const auto& fields = shortcut_fields();
  for (std::size_t i = 0; i < kShortcutCount; ++i) {
    // Fields with no fallback leave their slot as the value-initialized nullopt. For example,
    // view_sq at index 1 starts with no accelerator, while view_locations at index 0 gets
    // CmdOrCtrl+Shift+L.
    if (fields[i].fallback) config.values[i] = std::string(*fields[i].fallback);
  }
  return config;
}

ShortcutsConfig shortcuts_from_json(const nlohmann::json& json) {
  if (!json.is_object()) throw std::invalid_argument("the shortcuts are not an object");
  // Starting from the defaults is what lets absent members keep their default accelerators, and
  // version stays 2 when the record has no version member.
  ShortcutsConfig config = ShortcutsConfig::defaults();
  if (const auto it = json.find("version"); it != json.end()) {
    // A JSON integer may be held as signed or unsigned, and a signed one counts only when
    // non-negative. So -1 fails, and a string such as "2" or a float fails both tests;
    // short-circuiting then skips the get below.
    const bool fits = it->is_number_unsigned() || (it->is_number_integer() && it->get<std::int64_t>() >= 0);
    // Values above 4294967295 are refused here rather than narrowed by the get<std::uint32_t> that
    // follows.
    if (!fits || it->get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max()) {
      throw std::invalid_argument("'version' must be an unsigned 32-bit integer");
    }
    config.version = it->get<std::uint32_t>();
  }
  const auto& fields = shortcut_fields();
  for (std::size_t i = 0; i < kShortcutCount; ++i) {
    // Lookup is by each field's name, so record members that are not in the table are never read.
    const auto it = json.find(std::string(fields[i].name));
    if (it == json.end()) continue;
    // An explicit null clears the slot, unlike an absent member, which keeps its default.
    if (it->is_null()) {
      config.values[i] = std::nullopt;
    } else if (it->is_string()) {
      config.values[i] = it->get<std::string>();
    } else {
      // The first mistyped member stops the read, and the partly filled config is dropped with the
      // exception.
      throw std::invalid_argument("'" + std::string(fields[i].name) + "' must be a string or null");
    }
  }
  return config;
}

nlohmann::json shortcuts_to_json(const ShortcutsConfig& config) {
  nlohmann::json json = nlohmann::json::object();
  json["version"] = config.version;
  const auto& fields = shortcut_fields();
  for (std::size_t i = 0; i < kShortcutCount; ++i) {
    // The default json object keeps its members sorted by key, so this object does not follow
    // table order; get_shortcuts and reset_shortcuts return it as their reply.
    json[std::string(fields[i].name)] = config.values[i] ? nlohmann::json(*config.values[i]) : nlohmann::json();
  }
  return json;
}

std::string shortcuts_to_text(const ShortcutsConfig& config) {
  // Written in table order, which the sorted default object would not keep.
  nlohmann::ordered_json json;
  json["version"] = config.version;
  const auto& fields = shortcut_fields();
  for (std::size_t i = 0; i < kShortcutCount; ++i) {
    json[std::string(fields[i].name)] =
        config.values[i] ? nlohmann::ordered_json(*config.values[i]) : nlohmann::ordered_json();
  }
  // dump(2) indents by two spaces, and the appended newline makes the text end with a line break.
  return json.dump(2) + "\n";
}

ShortcutsConfig shortcuts_from_file_text(std::optional<std::string_view> text) {
  // A nullopt text stands for a file that is missing or could not be read.
  if (!text) return ShortcutsConfig::defaults();
  // With exceptions turned off, a parse error yields a discarded value instead of throwing.
  const auto json = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) return ShortcutsConfig::defaults();
  try {
    ShortcutsConfig config = shortcuts_from_json(json);
    // A record that parses but has version 0 or 1 is dropped whole, valid members included. A
    // version of 7 is kept as read.
    if (config.version < 2) return ShortcutsConfig::defaults();
    return config;
  } catch (const std::invalid_argument&) {
    return ShortcutsConfig::defaults();
  }
}

}  // namespace vorlith::menu
