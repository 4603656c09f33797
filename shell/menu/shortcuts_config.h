#pragma once

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorlith::menu {

struct ShortcutField {
  std::string_view name;                     // member of the file and of the page's record
  std::string_view menu_id;                  // the item whose accelerator it sets
  std::string_view label;                    // the editor's row label
  std::string_view section;                  // the editor's section
  std::optional<std::string_view> fallback;  // the default accelerator, if any
};

inline constexpr std::size_t kShortcutCount = 32;

// The configurable commands in file order.
const std::array<ShortcutField, kShortcutCount>& shortcut_fields();

// The user's accelerators for the configurable menu items; a value of nullopt
// means "no accelerator".
struct ShortcutsConfig {
  std::uint32_t version = 2;
  std::array<std::optional<std::string>, kShortcutCount> values;

  static ShortcutsConfig defaults();
  bool operator==(const ShortcutsConfig&) const = default;
};

// Reads a record: absent members take their defaults, null means none, unknown
// members are ignored. Throws std::invalid_argument for a member of the wrong type.
ShortcutsConfig shortcuts_from_json(const nlohmann::json& json);

// Every member in file order, nulls included, two-space indentation.
std::string shortcuts_to_text(const ShortcutsConfig& config);
nlohmann::json shortcuts_to_json(const ShortcutsConfig& config);

// The file's rules for start-up: missing, unreadable, invalid or older than
// version 2 all give the defaults.
ShortcutsConfig shortcuts_from_file_text(std::optional<std::string_view> text);

}  // namespace vorlith::menu
