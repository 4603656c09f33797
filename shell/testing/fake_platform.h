/*
 * Test doubles for the platform interfaces. Each records what the shell asked of it in public
 * fields a test can read. The dialog double parks its callback, so the test decides when and how
 * each dialog answers. Nothing here touches a real window, dialog, link handler or credential
 * store.
 */
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "shell/platform/credential_store.h"
#include "shell/platform/dialogs.h"
#include "shell/platform/link_opener.h"
#include "shell/platform/window_host.h"

namespace vorlith::testing {

// A window that records what the shell asked of it.
class FakeWindow final : public platform::WindowHost {
 public:
  // Each call appends a fixed name to calls, so a test can check which requests arrived and in
  // what order.
  void start_drag() override { calls.push_back("start_drag"); }
  void toggle_maximize() override { calls.push_back("toggle_maximize"); }
  void toggle_fullscreen() override { calls.push_back("toggle_fullscreen"); }
  void minimize() override { calls.push_back("minimize"); }
  // The theme is recorded as "dark" or "light" in the same call list, not as a separate flag.
  void set_dark(bool dark) override { calls.push_back(dark ? "dark" : "light"); }
  void destroy() override { calls.push_back("destroy"); }
  void ask_page_to_close() override { calls.push_back("ask_page"); }
  // The ResizableWindow members report a fixed 1280 by 800 physical size at scale 1 and ignore
  // resizes, so the reported size never changes.
  void set_min_inner_size(double, double) override {}
  void outer_size_physical(std::uint32_t& width, std::uint32_t& height) override {
    width = 1280;
    height = 800;
  }
  double scale_factor() override { return 1; }
  void set_inner_size(double, double) override {}

  std::vector<std::string> calls;
};

// Dialogs the test answers: each request waits until the test gives the answer.
class FakeDialogs final : public platform::Dialogs {
 public:
  // Only the last callback is kept. A second open before the test answers replaces the pending
  // one, while opens still holds both requests.
  void open(const platform::OpenRequest& request, std::function<void(std::vector<std::filesystem::path>)> done) override {
    opens.push_back(request);
    pending_open = std::move(done);
  }
  void save(const platform::SaveRequest& request,
            std::function<void(std::optional<std::filesystem::path>)> done) override {
    saves.push_back(request);
    pending_save = std::move(done);
  }
  void message(const platform::MessageRequest& request, std::function<void()> done) override {
    messages.push_back(request);
    pending_message = std::move(done);
  }
  void confirm(const platform::ConfirmRequest& request, std::function<void(bool)> done) override {
    confirms.push_back(request);
    pending_confirm = std::move(done);
  }

  std::vector<platform::OpenRequest> opens;
  std::vector<platform::SaveRequest> saves;
  std::vector<platform::MessageRequest> messages;
  std::vector<platform::ConfirmRequest> confirms;
  // These stay empty until a request arrives; a test calls one to deliver that dialog's answer.
  std::function<void(std::vector<std::filesystem::path>)> pending_open;
  std::function<void(std::optional<std::filesystem::path>)> pending_save;
  std::function<void()> pending_message;
  std::function<void(bool)> pending_confirm;
};

class FakeLinks final : public platform::LinkOpener {
 public:
  // The link is recorded as given and checked nowhere, in line with LinkOpener leaving the checks
  // to callers.
  void open_link(const std::string& uri) override { links.push_back(uri); }
  void open_file(const std::filesystem::path& path) override { files.push_back(path); }
  std::vector<std::string> links;
  std::vector<std::filesystem::path> files;
};

class FakeCredentials final : public platform::CredentialStore {
 public:
  void store(const std::string& key, const std::string& secret) override { kept[key] = secret; }
  std::optional<std::string> lookup(const std::string& key) override {
    const auto it = kept.find(key);
    // A missing key yields nullopt, and store on an existing key overwrites its secret.
    return it == kept.end() ? std::nullopt : std::optional(it->second);
  }
  // Erasing an absent key leaves the map unchanged.
  void erase(const std::string& key) override { kept.erase(key); }
  std::map<std::string, std::string> kept;
};

}  // namespace vorlith::testing
