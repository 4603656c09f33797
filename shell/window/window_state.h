#pragma once

#include <optional>
#include <string>

namespace vorlith::window {

// What the window remembers between runs (".window-state.json").
struct WindowState {
  int width = 0;
  int height = 0;
  std::optional<int> x;
  std::optional<int> y;
  bool maximized = false;
  bool fullscreen = false;
  bool visible = true;
  bool decorated = true;
};

std::string window_state_to_json(const WindowState& state);
// A missing, unreadable or damaged file gives nullopt: the window then opens at
// its default size, never fails to open.
std::optional<WindowState> window_state_from_json(const std::string& text);

inline constexpr const char* kWindowStateFile = ".window-state.json";

}  // namespace vorlith::window
