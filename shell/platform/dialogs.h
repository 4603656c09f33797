#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorlith::platform {

struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;  // without the dot; "*" for every file
};

struct OpenRequest {
  std::string title;
  std::vector<FileFilter> filters;
  bool multiple = false;
  bool folder = false;
};

struct SaveRequest {
  std::string title;
  std::string default_name;
  std::vector<FileFilter> filters;
};

enum class MessageKind { Info, Warning, Error };

struct MessageRequest {
  std::string message;
  std::string title;
  MessageKind kind = MessageKind::Info;
};

struct ConfirmRequest {
  std::string message;
  std::string title;
  std::string ok_label = "OK";
  std::string cancel_label = "Cancel";
};

// The system's dialogs, modal to the main window. Each calls its continuation
// once, when the user has answered, on the main loop.
class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // The picked paths; empty when the user cancelled.
  virtual void open(const OpenRequest& request, std::function<void(std::vector<std::filesystem::path>)> done) = 0;
  virtual void save(const SaveRequest& request, std::function<void(std::optional<std::filesystem::path>)> done) = 0;
  virtual void message(const MessageRequest& request, std::function<void()> done) = 0;
  virtual void confirm(const ConfirmRequest& request, std::function<void(bool)> done) = 0;
};

}  // namespace vorlith::platform
