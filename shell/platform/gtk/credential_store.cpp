#include "shell/platform/gtk/credential_store.h"

#include <libsecret/secret.h>

#include <stdexcept>

#include "shell/app_identity.h"
#include "shell/platform/gtk/glib_ptr.h"

namespace vorlith::gtk {

namespace {

const SecretSchema* schema() {
  static const SecretSchema kSchema = {
      "com.vorlith.app.Credential",
      SECRET_SCHEMA_NONE,
      {{"key", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &kSchema;
}

// The message never carries the secret, only what failed.
[[noreturn]] void fail(const char* what, const GErrorOut& error) {
  throw std::runtime_error(std::string(what) + ": " + error.message());
}

}  // namespace

void SecretServiceStore::store(const std::string& key, const std::string& secret) {
  GErrorOut error;
  const std::string label = std::string(kProductName) + " " + key;
  if (!secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(), nullptr,
                                  error.out(), "key", key.c_str(), nullptr)) {
    fail("Could not keep the credential in the system's store", error);
  }
}

std::optional<std::string> SecretServiceStore::lookup(const std::string& key) {
  GErrorOut error;
  gchar* found = secret_password_lookup_sync(schema(), nullptr, error.out(), "key", key.c_str(), nullptr);
  if (found == nullptr) {
    if (error) fail("Could not read the system's credential store", error);
    return std::nullopt;
  }
  std::string secret(found);
  secret_password_free(found);
  return secret;
}

void SecretServiceStore::erase(const std::string& key) {
  GErrorOut error;
  secret_password_clear_sync(schema(), nullptr, error.out(), "key", key.c_str(), nullptr);
  if (error) fail("Could not remove the credential from the system's store", error);
}

}  // namespace vorlith::gtk
