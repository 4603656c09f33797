/*
 * Applies a minimum inner width to any ResizableWindow and grows the window if its logical width
 * falls short. Every window call is wrapped, so a failing call ends the work quietly instead of
 * throwing.
 */
#include "shell/window/min_width.h"

#include <functional>

namespace vorlith::window {

namespace {

template <typename F>
bool attempt(F&& call) {
  try {
    std::invoke(std::forward<F>(call));
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

void enforce_min_width(ResizableWindow& window, std::uint32_t width) {
  attempt([&] { window.set_min_inner_size(width, kMinimumHeight); });
  std::uint32_t outer_width = 0;
  std::uint32_t outer_height = 0;
  double scale = 1.0;
  if (!attempt([&] {
        window.outer_size_physical(outer_width, outer_height);
        scale = window.scale_factor();
      }) ||
      scale <= 0) {
    return;
  }
  // Converts physical to logical pixels: 2800 physical at scale 2 gives 1400 logical, and the cast
  // truncates any fraction.
  const auto logical_width = static_cast<std::uint32_t>(outer_width / scale);
  if (logical_width >= width) return;
  const auto logical_height = static_cast<std::uint32_t>(outer_height / scale);
  // The current height is kept unless it is below kMinimumHeight: 500 grows to 600, while 820
  // stays 820.
  const std::uint32_t height = logical_height > kMinimumHeight ? logical_height : kMinimumHeight;
  attempt([&] { window.set_inner_size(width, height); });
}

}  // namespace vorlith::window
