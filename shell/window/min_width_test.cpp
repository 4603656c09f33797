/*
 * Tests enforce_min_width against a window double. The double keeps a logical size, reports it in
 * physical pixels through its scale, and cannot be dragged below its minimum. The cases cover
 * growth at several scales, wide windows, short windows, a lowered minimum and a failing call.
 */
#include "shell/window/min_width.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace vorlith::window {
namespace {

// A window that behaves like the real one: a minimum the window cannot shrink
// below, and an outer size in physical pixels at a given scale.
class FakeWindow final : public ResizableWindow {
 public:
  // Width and height are logical; scale converts them only when the size is reported.
  FakeWindow(double width, double height, double scale) : width_(width), height_(height), scale_(scale) {}

  void set_min_inner_size(double width, double height) override {
    if (fail_min) throw std::runtime_error("min");
    min_width = width;
    min_height = height;
  }
  void outer_size_physical(std::uint32_t& width, std::uint32_t& height) override {
    // The size is truncated on the way out: at 1.5, 1100 becomes 1650 physical, which
    // enforce_min_width divides back to 1100.
    width = static_cast<std::uint32_t>(width_ * scale_);
    height = static_cast<std::uint32_t>(height_ * scale_);
  }
  double scale_factor() override { return scale_; }
  void set_inner_size(double width, double height) override {
    ++resizes;
    width_ = width;
    height_ = height;
  }
  // What a user can drag the window down to.
  void user_shrinks_to(double width) { width_ = std::max(width, min_width); }

  double width() const { return width_; }
  double height() const { return height_; }
  // Starts at 900, so a test can see enforce_min_width replace it.
  double min_width = 900;
  double min_height = 600;
  int resizes = 0;
  bool fail_min = false;

 private:
  double width_;
  double height_;
  double scale_;
};

TEST(EnforceMinWidth, GrowsANarrowWindowKeepingItsHeight) {
  // Scale 1.5 checks the physical-to-logical division with a non-integer scale.
  for (const double scale : {1.0, 2.0, 1.5}) {
    FakeWindow window(1100, 820, scale);
    enforce_min_width(window, 1400);
    EXPECT_EQ(window.width(), 1400) << scale;
    EXPECT_EQ(window.height(), 820) << scale;
    EXPECT_EQ(window.min_width, 1400);
    EXPECT_EQ(window.min_height, 600);
  }
}

TEST(EnforceMinWidth, WideWindowOnlyGetsTheNewMinimum) {
  FakeWindow window(1700, 900, 1.0);
  enforce_min_width(window, 1400);
  EXPECT_EQ(window.width(), 1700);
  // A window already wide enough gets no resize call at all.
  EXPECT_EQ(window.resizes, 0);
  EXPECT_EQ(window.min_width, 1400);
}

TEST(EnforceMinWidth, ShortWindowGrowsToAtLeastTheMinimumHeight) {
  FakeWindow window(1000, 500, 1.0);
  enforce_min_width(window, 1600);
  EXPECT_EQ(window.width(), 1600);
  EXPECT_EQ(window.height(), 600);
}

TEST(EnforceMinWidth, ClosingTheLastPanelLowersTheMinimumAgain) {
  FakeWindow window(1100, 800, 1.0);
  enforce_min_width(window, 1400);
  // The raised minimum still holds the window at 1400.
  window.user_shrinks_to(900);
  EXPECT_EQ(window.width(), 1400);
  // Lowering the minimum only sets it; the window stays at 1400 until the user shrinks it.
  enforce_min_width(window, 900);
  EXPECT_EQ(window.min_width, 900);
  window.user_shrinks_to(900);
  EXPECT_EQ(window.width(), 900);
}

TEST(EnforceMinWidth, AFailingWindowCallIsIgnored) {
  FakeWindow window(1100, 800, 1.0);
  window.fail_min = true;
  EXPECT_NO_THROW(enforce_min_width(window, 1400));
  // set_min_inner_size threw, yet the later steps still ran and grew the window.
  EXPECT_EQ(window.width(), 1400);
}

}  // namespace
}  // namespace vorlith::window
