#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "shell/bridge/command_registry.h"
#include "shell/platform/credential_store.h"

namespace vorlith::app {

// The one credential the pages may keep, read and remove: the sign-in token.
inline constexpr const char* kAuthTokenKey = "auth-token";

// Secrets in one file readable and writable by its owner only (mode 0600, in a
// folder of mode 0700), for a desktop where no secret service runs.
class FileCredentialStore final : public platform::CredentialStore {
 public:
  explicit FileCredentialStore(std::filesystem::path file) : file_(std::move(file)) {}
  void store(const std::string& key, const std::string& secret) override;
  std::optional<std::string> lookup(const std::string& key) override;
  void erase(const std::string& key) override;
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
};

// The system's store while it answers; the file when it does not. `note` is told
// once, the first time the file is used, and never sees a secret.
class FallbackCredentialStore final : public platform::CredentialStore {
 public:
  FallbackCredentialStore(platform::CredentialStore& system, FileCredentialStore& file,
                          std::function<void(const std::string&)> note)
      : system_(system), file_(file), note_(std::move(note)) {}
  void store(const std::string& key, const std::string& secret) override;
  std::optional<std::string> lookup(const std::string& key) override;
  void erase(const std::string& key) override;
  // Where the last operation kept or found the secret: "secret-service" or "file".
  const char* backend() const { return using_file_ ? "file" : "secret-service"; }

 private:
  void fall_back(const std::exception& why);

  platform::CredentialStore& system_;
  FileCredentialStore& file_;
  std::function<void(const std::string&)> note_;
  bool using_file_ = false;
  bool noted_ = false;
};

// credential_get, credential_set and credential_delete, for "auth-token" only.
// They run on the worker: the system's store may take a moment to answer.
void register_credential_commands(bridge::CommandRegistry& registry, platform::CredentialStore& store);

}  // namespace vorlith::app
