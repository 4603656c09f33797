/*
 * Tests the fs_ commands end to end through a CommandRegistry on real temporary folders, along
 * with the base64 and UTF-8 helpers. The fixture grants the config and data folders as scope roots
 * and records each reply. The last test adds a ThreadIoQueue worker whose main-loop parts are
 * collected and then run by hand, showing that answers come from the main loop in call order.
 */
#include "shell/files/file_commands.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/common/atomic_file.h"
#include "shell/files/encoding.h"
#include "shell/files/io_queue.h"
#include "shell/testing/recorded_reply.h"
#include "shell/testing/temp_folder.h"

namespace vorlith::files {
namespace {

using bridge::Json;
namespace fs = std::filesystem;

using Answer = testing::RecordedReply;

// The fs_… commands through the registry, on real files.
class FileCommandsTest : public ::testing::Test {
 protected:
  // local_data shares the data folder as in app_dirs_from_environment, and both folders exist
  // before add_root resolves them.
  void SetUp() override {
    dirs_.config = home_ / "config";
    dirs_.data = home_ / "data";
    dirs_.local_data = dirs_.data;
    fs::create_directories(dirs_.config);
    fs::create_directories(dirs_.data);
    scope_.add_root(dirs_.config);
    scope_.add_root(dirs_.data);
    register_file_commands(registry_, scope_, dirs_);
  }

  // No worker is set in this fixture, and each test reads the reply straight after dispatch.
  std::shared_ptr<Answer> call(const std::string& cmd, const Json& args) {
    auto answer = std::make_shared<Answer>();
    registry_.dispatch(Json{{"cmd", cmd}, {"args", args}}, answer);
    return answer;
  }
  // data("") gives the data folder itself with a trailing separator, which fs_list accepts.
  std::string data(const std::string& name) { return (dirs_.data / name).string(); }

  testing::TempFolder home_;
  AppDirs dirs_;
  FileScope scope_;
  bridge::CommandRegistry registry_;
};

TEST_F(FileCommandsTest, TextBinaryFoldersAndListing) {
  EXPECT_FALSE(call("fs_create_dir", {{"path", data("boards/b1")}})->error);
  EXPECT_FALSE(call("fs_write_text", {{"path", data("boards/b1/texts.json")}, {"contents", "Café ✓"}})->error);
  EXPECT_EQ(call("fs_read_text", {{"path", data("boards/b1/texts.json")}})->value, Json("Café ✓"));

  // The explicit length keeps the whole string, including the bytes after its embedded null.
  const std::string png("\x89PNG\r\n\x1a\n\0\xff", 10);
  EXPECT_FALSE(call("fs_write_binary", {{"path", data("p.png")}, {"base64", base64_encode(png)}})->error);
  EXPECT_EQ(base64_decode(call("fs_read_binary", {{"path", data("p.png")}})->value->get<std::string>()), png);

  EXPECT_EQ(call("fs_exists", {{"path", data("p.png")}})->value, Json(true));
  EXPECT_FALSE(call("fs_rename", {{"from", data("p.png")}, {"to", data("q.png")}})->error);
  EXPECT_EQ(call("fs_exists", {{"path", data("p.png")}})->value, Json(false));

  // The names are compared as a set, since directory order is not fixed; after the rename only
  // boards and q.png remain.
  const auto listing = *call("fs_list", {{"path", data("")}})->value;
  std::set<std::pair<std::string, bool>> names;
  for (const auto& entry : listing) names.emplace(entry["name"], entry["isDir"]);
  EXPECT_EQ(names, (std::set<std::pair<std::string, bool>>{{"boards", true}, {"q.png", false}}));

  // Without recursive, a folder that still holds b1 cannot be removed.
  EXPECT_TRUE(call("fs_remove", {{"path", data("boards")}})->error);  // not empty
  EXPECT_FALSE(call("fs_remove", {{"path", data("boards")}, {"recursive", true}})->error);
  EXPECT_EQ(call("fs_exists", {{"path", data("boards")}})->value, Json(false));

  const auto dirs = *call("fs_app_dirs", Json::object())->value;
  EXPECT_EQ(dirs["config"], dirs_.config.string());
  EXPECT_EQ(dirs["localData"], dirs_.local_data.string());
}

TEST_F(FileCommandsTest, EveryCommandRefusesPathsOutsideTheScope) {
  // The file lies under the temporary home but outside both granted roots.
  const auto outside = home_.write("elsewhere/secret.txt", "keep me");
  const std::string path = outside.string();
  // Every command gets the outside path once, and fs_rename gets it at either end; fs_create_dir
  // and fs_list use a path beside it and its folder.
  const std::vector<std::pair<std::string, Json>> calls{
      {"fs_read_text", {{"path", path}}},
      {"fs_read_binary", {{"path", path}}},
      {"fs_write_text", {{"path", path}, {"contents", "gone"}}},
      {"fs_write_binary", {{"path", path}, {"base64", ""}}},
      {"fs_exists", {{"path", path}}},
      {"fs_create_dir", {{"path", path + ".d"}}},
      {"fs_list", {{"path", outside.parent_path().string()}}},
      {"fs_rename", {{"from", path}, {"to", data("stolen.txt")}}},
      {"fs_rename", {{"from", data("x")}, {"to", path}}},
      {"fs_remove", {{"path", path}}},
  };
  for (const auto& [cmd, args] : calls) {
    const auto answer = call(cmd, args);
    ASSERT_TRUE(answer->error) << cmd;
    EXPECT_NE(answer->error->find("is not allowed"), std::string::npos) << *answer->error;
  }
  // The outside file is unchanged, so no write ran before the refusal.
  EXPECT_EQ(read_file(outside), "keep me");
}

TEST_F(FileCommandsTest, BadContentIsRefusedClearly) {
  // The file's last byte does not form valid UTF-8, so the text read is refused.
  home_.write("data/latin1.txt", "caf\xe9");
  EXPECT_NE(call("fs_read_text", {{"path", data("latin1.txt")}})->error->find("not UTF-8"), std::string::npos);
  // '@@@' has a length that is not a multiple of four, and no file is left behind.
  EXPECT_TRUE(call("fs_write_binary", {{"path", data("x.bin")}, {"base64", "@@@"}})->error);
  EXPECT_EQ(call("fs_exists", {{"path", data("x.bin")}})->value, Json(false));
  EXPECT_NE(call("fs_read_text", {{"path", data("missing.json")}})->error->find("missing.json"), std::string::npos);
  // The data root itself cannot be removed, even recursively, and the folder survives.
  EXPECT_TRUE(call("fs_remove", {{"path", dirs_.data.string()}, {"recursive", true}})->error);
  EXPECT_TRUE(fs::exists(dirs_.data));
}

TEST(Encoding, Base64AndUtf8) {
  const std::vector<std::pair<std::string, std::string>> base64{
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}};
  for (const auto& [plain, encoded] : base64) {
    EXPECT_EQ(base64_encode(plain), encoded);
    EXPECT_EQ(base64_decode(encoded), plain);
  }
  // These cover a wrong length, '=' too early, a character outside the alphabet, and '=' first.
  for (const char* bad : {"Zg=", "Z===", "Zm9v!A==", "=Zm9"}) EXPECT_FALSE(base64_decode(bad)) << bad;
  EXPECT_TRUE(is_valid_utf8("plain ascii, é, ✓, 𝄞"));
  for (const char* bad : {"\xc3", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xff"}) {
    EXPECT_FALSE(is_valid_utf8(bad)) << bad;
  }
}

// With the real queue, the answer arrives from the main loop after the work, and a
// read issued after a write sees what was written.
TEST(FileCommandsOnAWorker, AnswerOnTheMainLoopInTheOrderCalled) {
  testing::TempFolder home;
  AppDirs dirs;
  dirs.config = home / "config";
  dirs.data = home / "data";
  dirs.local_data = dirs.data;
  fs::create_directories(dirs.data);
  FileScope scope;
  scope.add_root(dirs.data);
  std::mutex mutex;
  std::vector<IoQueue::MainLoopPart> loop;
  bridge::CommandRegistry registry;
  const auto path = (dirs.data / "list.json").string();
  auto written = std::make_shared<Answer>();
  auto read = std::make_shared<Answer>();
  auto refused = std::make_shared<Answer>();
  {
    // Main-loop parts handed over by the queue are stored under the mutex and run later by hand.
    ThreadIoQueue io([&](IoQueue::MainLoopPart part) {
      std::lock_guard lock(mutex);
      loop.push_back(std::move(part));
    });
    registry.set_worker(io);
    register_file_commands(registry, scope, dirs);
    // A write and then a read of the same path: the read sees "second" only if the work runs in
    // dispatch order.
    registry.dispatch(Json{{"cmd", "fs_write_text"}, {"args", {{"path", path}, {"contents", "second"}}}}, written);
    registry.dispatch(Json{{"cmd", "fs_read_text"}, {"args", {{"path", path}}}}, read);
    // A path outside the scope is refused at once, before any work is queued.
    registry.dispatch(Json{{"cmd", "fs_write_text"}, {"args", {{"path", "/etc/passwd"}, {"contents", "x"}}}}, refused);
    EXPECT_TRUE(refused->error.has_value());
  }
  // Once the queue's block has ended, no answer has arrived yet, since no main-loop part has run.
  EXPECT_EQ(written->answers, 0);
  // Running the collected parts here plays the main loop.
  for (auto& part : loop) part();
  EXPECT_EQ(written->answers, 1);
  EXPECT_FALSE(written->error);
  EXPECT_EQ(read->value, Json("second"));
}

}  // namespace
}  // namespace vorlith::files
