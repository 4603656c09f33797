#pragma once

#include <filesystem>
#include <string>

namespace vorlith::platform {

// Hands links and files to the desktop's default applications. Callers decide
// what may be opened (shell/app/ checks links and paths); an implementation only
// opens what it is given.
class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  // Opens a web, e-mail or telephone link; throws on a failure to start the handler.
  virtual void open_link(const std::string& uri) = 0;
  virtual void open_file(const std::filesystem::path& path) = 0;
};

}  // namespace vorlith::platform
