#pragma once

#include <gtk/gtk.h>

#include <functional>

#include "shell/platform/dialogs.h"

namespace vorlith::gtk {

using ParentWindow = std::function<GtkWindow*()>;

// The system's dialogs through GTK: native file choosers, message boxes modal to
// the main window.
class GtkDialogs final : public platform::Dialogs {
 public:
  explicit GtkDialogs(ParentWindow parent) : parent_(std::move(parent)) {}

  void open(const platform::OpenRequest& request, std::function<void(std::vector<std::filesystem::path>)> done) override;
  void save(const platform::SaveRequest& request,
            std::function<void(std::optional<std::filesystem::path>)> done) override;
  void message(const platform::MessageRequest& request, std::function<void()> done) override;
  void confirm(const platform::ConfirmRequest& request, std::function<void(bool)> done) override;

 private:
  ParentWindow parent_;
};

}  // namespace vorlith::gtk
