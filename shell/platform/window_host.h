#pragma once

#include "shell/window/min_width.h"

namespace vorlith::platform {

// The main window as the platform-neutral shell drives it. A platform implements
// this over its own window and web view; the bridge commands and the close rules
// in shell/app/ only ever see this.
class WindowHost : public window::ResizableWindow {
 public:
  virtual void start_drag() = 0;
  virtual void toggle_maximize() = 0;
  virtual void toggle_fullscreen() = 0;
  virtual void minimize() = 0;
  virtual void set_dark(bool dark) = 0;
  // Closes the window for good, asking nothing.
  virtual void destroy() = 0;
  // Sends the page the window event "vorlith-close-requested"; the page answers
  // by destroying the window or not.
  virtual void ask_page_to_close() = 0;
};

}  // namespace vorlith::platform
