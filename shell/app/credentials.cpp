/*
 * Keeps the sign-in token in a JSON file of key-secret pairs and pairs that file with the system's
 * credential store. FileCredentialStore reads the whole file on each call and rewrites it whole.
 * FallbackCredentialStore prefers the system store; once that throws, it uses the file for the
 * rest of the run and reports the switch once through note_. register_credential_commands exposes
 * get, set and delete as work commands that accept only kAuthTokenKey.
 */
#include "shell/app/credentials.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/common/atomic_file.h"

namespace vorlith::app {

namespace {

nlohmann::json read_secrets(const std::filesystem::path& file) {
  std::error_code missing;
  if (!std::filesystem::exists(file, missing)) return nlohmann::json::object();
  // Parsed without exceptions: unreadable text or a non-object reads as empty, so the next store
  // replaces a damaged file.
  auto secrets = nlohmann::json::parse(files::read_file(file, 1 << 20), nullptr, false);
  return secrets.is_object() ? secrets : nlohmann::json::object();
}

// Written beside the target with the owner's permissions only, then renamed over
// it, so the secret is never readable by others, not even for a moment.
void write_secrets(const std::filesystem::path& file, const nlohmann::json& secrets) {
  const auto folder = file.parent_path();
  std::filesystem::create_directories(folder);
  ::chmod(folder.c_str(), 0700);
  const auto temporary = folder / (file.filename().string() + ".tmp");
  // O_NOFOLLOW refuses a symbolic link at the temporary name. The 0600 mode applies only when the
  // file is created, so fchmod below also narrows a leftover temporary file.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) throw std::runtime_error(std::string("Could not write the credentials file: ") + std::strerror(errno));
  ::fchmod(fd, 0600);
  const std::string text = secrets.dump();
  std::size_t written = 0;
  while (written < text.size()) {
    const auto n = ::write(fd, text.data() + written, text.size() - written);
    // An interrupted write is retried; a partial write advances written and the loop sends the
    // rest.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      throw std::runtime_error(std::string("Could not write the credentials file: ") + std::strerror(errno));
    }
    written += static_cast<std::size_t>(n);
  }
  ::fsync(fd);
  ::close(fd);
  // The rename replaces the target in one step, so a reader sees either the old file or the new
  // one.
  std::filesystem::rename(temporary, file);
}

}  // namespace

void FileCredentialStore::store(const std::string& key, const std::string& secret) {
  auto secrets = read_secrets(file_);
  secrets[key] = secret;
  write_secrets(file_, secrets);
}

std::optional<std::string> FileCredentialStore::lookup(const std::string& key) {
  const auto secrets = read_secrets(file_);
  const auto found = secrets.find(key);
  if (found == secrets.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

void FileCredentialStore::erase(const std::string& key) {
  auto secrets = read_secrets(file_);
  if (!secrets.contains(key)) return;
  secrets.erase(key);
  // When the last key goes, the file is deleted rather than left holding an empty object.
  if (secrets.empty()) {
    std::filesystem::remove(file_);
  } else {
    write_secrets(file_, secrets);
  }
}

void FallbackCredentialStore::fall_back(const std::exception& why) {
  using_file_ = true;
  // The note is made only once, however many calls fail.
  if (noted_) return;
  noted_ = true;
  note_(std::string("the system's secret service is not available (") + why.what() +
        "); the sign-in token is kept in " + file_.file().string() + ", readable only by you");
}

void FallbackCredentialStore::store(const std::string& key, const std::string& secret) {
  // Once the system's store has failed, it is not asked again in this run: each
  // try may wait for a prompt no one answers.
  if (using_file_) {
    file_.store(key, secret);
    return;
  }
  try {
    system_.store(key, secret);
    using_file_ = false;
    file_.erase(key);  // no second copy left behind once the system keeps it
  } catch (const std::exception& why) {
    fall_back(why);
    file_.store(key, secret);
  }
}

std::optional<std::string> FallbackCredentialStore::lookup(const std::string& key) {
  try {
    // A token found in the system store wins; if it has none, the lookup falls through to the
    // file.
    if (auto found = system_.lookup(key)) return found;
    // A token kept while the service was away still counts.
    return file_.lookup(key);
  } catch (const std::exception& why) {
    fall_back(why);
    return file_.lookup(key);
  }
}

void FallbackCredentialStore::erase(const std::string& key) {
  // Both places, whatever the system's store says: signing out must leave no
  // token on the machine.
  file_.erase(key);
  // The file was erased first, so even if the system store throws, the file copy is already gone.
  try {
    system_.erase(key);
  } catch (const std::exception& why) {
    fall_back(why);
  }
}

void register_credential_commands(bridge::CommandRegistry& registry, platform::CredentialStore& store) {
  using bridge::ArgType;
  using bridge::CommandError;
  using bridge::Json;
  const auto checked_key = [](const Json& args) {
    const auto key = args["key"].get<std::string>();
    // Any key but the sign-in token is refused, and the message names the key.
    if (key != kAuthTokenKey) throw CommandError("Only the sign-in token (\"auth-token\") is kept here, not \"" + key + "\".");
    return key;
  };
  registry.add_work("credential_get", {{"key", ArgType::String}}, [&store, checked_key](const Json& args) -> Json {
    const auto found = store.lookup(checked_key(args));
    return found ? Json(*found) : Json(nullptr);
  });
  registry.add_work("credential_set", {{"key", ArgType::String}, {"value", ArgType::String}},
                    [&store, checked_key](const Json& args) -> Json {
                      const auto key = checked_key(args);
                      const auto value = args["value"].get<std::string>();
                      // Empty values and values over 4096 bytes are refused before the store is
                      // touched.
                      if (value.empty() || value.size() > 4096) throw CommandError("The sign-in token is not valid.");
                      store.store(key, value);
                      return nullptr;
                    });
  registry.add_work("credential_delete", {{"key", ArgType::String}}, [&store, checked_key](const Json& args) -> Json {
    store.erase(checked_key(args));
    return nullptr;
  });
}

}  // namespace vorlith::app
