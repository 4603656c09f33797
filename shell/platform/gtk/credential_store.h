#pragma once

#include "shell/platform/credential_store.h"

namespace vorlith::gtk {

// Secrets in the desktop's Secret Service (GNOME Keyring, KWallet), through
// libsecret, each under the application's schema and its key.
class SecretServiceStore final : public platform::CredentialStore {
 public:
  void store(const std::string& key, const std::string& secret) override;
  std::optional<std::string> lookup(const std::string& key) override;
  void erase(const std::string& key) override;
};

}  // namespace vorlith::gtk
