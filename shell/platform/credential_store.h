#pragma once

#include <optional>
#include <string>

namespace vorlith::platform {

// The system's store of secrets (the sign-in token lives here, never in files,
// logs or the page's local store). Keys name what is kept ("service-token").
class CredentialStore {
 public:
  virtual ~CredentialStore() = default;
  virtual void store(const std::string& key, const std::string& secret) = 0;
  virtual std::optional<std::string> lookup(const std::string& key) = 0;
  virtual void erase(const std::string& key) = 0;
};

}  // namespace vorlith::platform
