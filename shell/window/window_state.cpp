/*
 * Turns a WindowState into indented JSON and back. Reading requires an object whose width and
 * height are positive integers within ±100000; x and y survive only as a pair, and each flag takes
 * its default when missing or not a boolean.
 */
#include "shell/window/window_state.h"

#include <nlohmann/json.hpp>

namespace vorlith::window {

using Json = nlohmann::json;

std::string window_state_to_json(const WindowState& state) {
  Json json{{"width", state.width},           {"height", state.height},   {"maximized", state.maximized},
            {"fullscreen", state.fullscreen}, {"visible", state.visible}, {"decorated", state.decorated}};
  // Written only as a pair, so reading never sees a lone coordinate.
  if (state.x && state.y) {
    json["x"] = *state.x;
    json["y"] = *state.y;
  }
  return json.dump(2);
}

std::optional<WindowState> window_state_from_json(const std::string& text) {
  // The false argument makes parse return a discarded value instead of throwing, which then fails
  // the object check.
  const Json json = Json::parse(text, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  const auto integer = [&](const char* key) -> std::optional<int> {
    const auto it = json.find(key);
    if (it == json.end() || !it->is_number_integer()) return std::nullopt;
    const auto value = it->get<long long>();
    // Keeps the cast to int lossless; 99999999999 yields nullopt, not a wrapped number.
    if (value < -100000 || value > 100000) return std::nullopt;
    return static_cast<int>(value);
  };
  const auto flag = [&](const char* key, bool fallback) {
    const auto it = json.find(key);
    return it != json.end() && it->is_boolean() ? it->get<bool>() : fallback;
  };
  WindowState state;
  const auto width = integer("width");
  const auto height = integer("height");
  if (!width || !height || *width <= 0 || *height <= 0) return std::nullopt;
  state.width = *width;
  state.height = *height;
  state.x = integer("x");
  state.y = integer("y");
  if (!state.x || !state.y) state.x = state.y = std::nullopt;
  state.maximized = flag("maximized", false);
  state.fullscreen = flag("fullscreen", false);
  state.visible = flag("visible", true);
  state.decorated = flag("decorated", true);
  return state;
}

}  // namespace vorlith::window
