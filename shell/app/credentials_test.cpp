/*
 * Tests for the credential stores and the credential commands. They cover the file store's
 * permissions and its removal of the file once empty, and the fallback store's switch to the file
 * while the system store throws. They also cover the move back once the system store answers, and
 * the commands' refusal of any key but the sign-in token. The fallback test shares one file store
 * between two fallback instances, so the second sees what the first wrote.
 */
#include "shell/app/credentials.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "shell/testing/command_test.h"
#include "shell/testing/fake_platform.h"

namespace vorlith::app {
namespace {

// Masks to the nine permission bits, so the comparison with 0600 or 0700 ignores the file-type
// bits that st_mode also carries.
unsigned mode_of(const std::filesystem::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 0777;
}

// A system store that is not there (no secret service on the bus).
class AbsentStore final : public platform::CredentialStore {
 public:
  // Every operation throws, which is what drives FallbackCredentialStore onto the file.
  void store(const std::string&, const std::string&) override { throw std::runtime_error("no secret service"); }
  std::optional<std::string> lookup(const std::string&) override { throw std::runtime_error("no secret service"); }
  void erase(const std::string&) override { throw std::runtime_error("no secret service"); }
};

TEST(FileCredentialStore, KeepsSecretsReadableByTheOwnerOnly) {
  testing::TempFolder folder;
  const auto file = folder.path() / "config" / "credentials.json";
  FileCredentialStore store(file);
  EXPECT_FALSE(store.lookup(kAuthTokenKey));
  // The config folder does not exist before this call; storing creates it with mode 0700 as well
  // as the file with 0600.
  store.store(kAuthTokenKey, "tok-1");
  EXPECT_EQ(mode_of(file), 0600u);
  EXPECT_EQ(mode_of(file.parent_path()), 0700u);
  EXPECT_EQ(store.lookup(kAuthTokenKey), "tok-1");
  store.erase(kAuthTokenKey);
  EXPECT_FALSE(std::filesystem::exists(file)) << "nothing is left once the last secret goes";
}

TEST(FallbackCredentialStore, UsesTheFileOnlyWhileTheSystemStoreIsAbsent) {
  testing::TempFolder folder;
  FileCredentialStore file(folder.path() / "credentials.json");
  std::vector<std::string> notes;
  AbsentStore absent;
  FallbackCredentialStore without(absent, file, [&](const std::string& n) { notes.push_back(n); });
  // With the system store throwing, the write lands in the file and note is called exactly once,
  // with text that must not contain the token.
  without.store(kAuthTokenKey, "tok-1");
  EXPECT_EQ(without.lookup(kAuthTokenKey), "tok-1");
  EXPECT_STREQ(without.backend(), "file");
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].find("tok-1"), std::string::npos);
  EXPECT_NE(notes[0].find("readable only by you"), std::string::npos);

  // Once the system's store answers, the token moves there and the file goes.
  testing::FakeCredentials system;
  // A second fallback over the same file: the lookup still returns tok-1 written above, and after
  // the next store the test expects the value in the system store and nothing left in the file.
  FallbackCredentialStore with(system, file, [](const std::string&) {});
  EXPECT_EQ(with.lookup(kAuthTokenKey), "tok-1");
  with.store(kAuthTokenKey, "tok-2");
  EXPECT_EQ(system.kept.at(kAuthTokenKey), "tok-2");
  EXPECT_FALSE(file.lookup(kAuthTokenKey));
  EXPECT_STREQ(with.backend(), "secret-service");
  with.erase(kAuthTokenKey);
  EXPECT_FALSE(with.lookup(kAuthTokenKey));
}

class CredentialCommands : public testing::CommandTest {
 protected:
  void SetUp() override { register_credential_commands(registry_, store_); }
  testing::FakeCredentials store_;
};

TEST_F(CredentialCommands, KeepReadAndRemoveTheSignInTokenOnly) {
  EXPECT_EQ(call("credential_get", {{"key", "auth-token"}})->value, bridge::Json(nullptr));
  EXPECT_TRUE(call("credential_set", {{"key", "auth-token"}, {"value", "tok"}})->value.has_value());
  EXPECT_EQ(call("credential_get", {{"key", "auth-token"}})->value, bridge::Json("tok"));
  EXPECT_TRUE(call("credential_delete", {{"key", "auth-token"}})->value.has_value());
  EXPECT_TRUE(store_.kept.empty());

  // A key other than auth-token is refused with an error naming the allowed key, and an empty
  // value is refused too, so store_.kept stays empty.
  const auto other = call("credential_set", {{"key", "other"}, {"value", "x"}});
  EXPECT_FALSE(other->value.has_value());
  EXPECT_NE(other->error.value_or("").find("auth-token"), std::string::npos);
  EXPECT_FALSE(call("credential_get", {{"key", "ssh-key"}})->value.has_value());
  EXPECT_FALSE(call("credential_set", {{"key", "auth-token"}, {"value", ""}})->value.has_value());
  EXPECT_TRUE(store_.kept.empty());
}

}  // namespace
}  // namespace vorlith::app
