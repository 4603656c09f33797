#pragma once

#include <cstdint>

namespace vorlith::window {

// What enforce_min_width needs of a window, so the rule can be checked against a
// fake as well as run against the real one.
class ResizableWindow {
 public:
  virtual ~ResizableWindow() = default;
  virtual void set_min_inner_size(double width, double height) = 0;
  virtual void outer_size_physical(std::uint32_t& width, std::uint32_t& height) = 0;
  virtual double scale_factor() = 0;
  virtual void set_inner_size(double width, double height) = 0;
};

inline constexpr std::uint32_t kMinimumHeight = 600;

// Sets the minimum width (always replacing the previous minimum, so it can also
// lower it) and grows the window when it is narrower than the new minimum. A
// failing window call is ignored: the command never reports failure.
void enforce_min_width(ResizableWindow& window, std::uint32_t width);

}  // namespace vorlith::window
