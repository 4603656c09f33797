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

// A store that waits for a person (an unlock or a new-keyring prompt no one can
// answer) would hold up the worker for ever: each call gives up after a while,
// and the caller falls back. The timer runs on the main loop; cancelling is
// safe from any thread.
class GiveUpAfter {
 public:
  explicit GiveUpAfter(guint seconds) : cancellable_(g_cancellable_new()), timer_(g_timeout_source_new_seconds(seconds)) {
    g_source_set_callback(
        timer_,
        [](gpointer data) -> gboolean {
          g_cancellable_cancel(G_CANCELLABLE(data));
          return G_SOURCE_REMOVE;
        },
        g_object_ref(cancellable_), g_object_unref);
    g_source_attach(timer_, nullptr);
  }
  ~GiveUpAfter() {
    g_source_destroy(timer_);
    g_source_unref(timer_);
    g_object_unref(cancellable_);
  }
  GiveUpAfter(const GiveUpAfter&) = delete;
  GiveUpAfter& operator=(const GiveUpAfter&) = delete;
  GCancellable* get() const { return cancellable_; }

 private:
  GCancellable* cancellable_;
  GSource* timer_;
};

// Long enough for a person to answer an unlock prompt.
constexpr guint kGiveUpSeconds = 30;

// The message never carries the secret, only what failed.
[[noreturn]] void fail(const char* what, const GErrorOut& error) {
  throw std::runtime_error(std::string(what) + ": " + error.message());
}

}  // namespace

void SecretServiceStore::store(const std::string& key, const std::string& secret) {
  GErrorOut error;
  const std::string label = std::string(kProductName) + " " + key;
  GiveUpAfter limit(kGiveUpSeconds);
  if (!secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(), limit.get(),
                                  error.out(), "key", key.c_str(), nullptr)) {
    fail("Could not keep the credential in the system's store", error);
  }
}

std::optional<std::string> SecretServiceStore::lookup(const std::string& key) {
  GErrorOut error;
  GiveUpAfter limit(kGiveUpSeconds);
  gchar* found = secret_password_lookup_sync(schema(), limit.get(), error.out(), "key", key.c_str(), nullptr);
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
  GiveUpAfter limit(kGiveUpSeconds);
  secret_password_clear_sync(schema(), limit.get(), error.out(), "key", key.c_str(), nullptr);
  if (error) fail("Could not remove the credential from the system's store", error);
}

}  // namespace vorlith::gtk
