#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorlith::menu {

// An accelerator such as "CmdOrCtrl+Alt+Shift+C": modifiers, then one key name.
// On this platform CmdOrCtrl and Ctrl are the same Control key.
struct Accelerator {
  bool control = false;
  bool alt = false;
  bool shift = false;
  std::string key;  // canonical key name: "C", "7", "Left", "Comma", "F5", …
};

// nullopt when the text is not an accelerator this menu can show.
std::optional<Accelerator> parse_accelerator(std::string_view text);

// The canonical text ("CmdOrCtrl+Alt+Shift+C"), so that two spellings of the same
// combination compare equal.
std::string format_accelerator(const Accelerator& accelerator);

}  // namespace vorlith::menu
