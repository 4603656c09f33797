#include "shell/bridge/command_registry.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "shell/testing/recorded_reply.h"

namespace vorlith::bridge {
namespace {

using RecordingReply = testing::RecordedReply;

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registry_.add_sync("enforce_min_width", {{"width", ArgType::UInt32}}, [this](const Json& args) -> Json {
      ++runs_;
      return args["width"];
    });
    registry_.add_sync("fs_remove", {{"path", ArgType::String}, {"recursive", ArgType::Boolean, false}},
                       [this](const Json&) -> Json {
                         ++runs_;
                         return nullptr;
                       });
  }

  std::shared_ptr<RecordingReply> call(const std::string& raw) {
    auto reply = std::make_shared<RecordingReply>();
    registry_.dispatch(std::string_view(raw), reply);
    return reply;
  }

  CommandRegistry registry_;
  int runs_ = 0;
};

TEST_F(RegistryTest, RunsWithValidArguments) {
  auto reply = call(R"({"cmd":"enforce_min_width","args":{"width":1400}})");
  EXPECT_EQ(reply->value, Json(1400));
  reply = call(R"({"cmd":"fs_remove","args":{"path":"/x"}})");  // optional left out
  EXPECT_TRUE(reply->value);
  reply = call(R"({"cmd":"fs_remove","args":{"path":"/x","recursive":null}})");
  EXPECT_TRUE(reply->value);
  EXPECT_EQ(runs_, 3);
}

TEST_F(RegistryTest, BadArgumentsRejectNamingArgumentAndCommandWithoutRunning) {
  const std::vector<std::string> calls{
      R"({"cmd":"enforce_min_width","args":{}})",
      R"({"cmd":"enforce_min_width"})",
      R"({"cmd":"enforce_min_width","args":{"width":"1400"}})",
      R"({"cmd":"enforce_min_width","args":{"width":-1}})",
      R"({"cmd":"enforce_min_width","args":{"width":4294967296}})",
      R"({"cmd":"enforce_min_width","args":{"width":14.5}})",
      R"({"cmd":"enforce_min_width","args":{"width":null}})",
  };
  for (const auto& raw : calls) {
    const auto reply = call(raw);
    ASSERT_TRUE(reply->error) << raw;
    EXPECT_NE(reply->error->find("'width'"), std::string::npos) << *reply->error;
    EXPECT_NE(reply->error->find("'enforce_min_width'"), std::string::npos) << *reply->error;
  }
  const auto reply = call(R"({"cmd":"fs_remove","args":{"path":"/x","recursive":"yes"}})");
  ASSERT_TRUE(reply->error);
  EXPECT_NE(reply->error->find("'recursive'"), std::string::npos);
  EXPECT_EQ(runs_, 0);
}

TEST_F(RegistryTest, UnknownAndMalformedMessagesReject) {
  EXPECT_EQ(*call(R"({"cmd":"format_disk","args":{}})")->error, "Unknown command 'format_disk'.");
  for (const std::string raw :
       {"", "{", "[]", "42", R"({"args":{}})", R"({"cmd":7})", R"({"cmd":"enforce_min_width","args":[1]})"}) {
    EXPECT_TRUE(call(raw)->error) << raw;
  }
  EXPECT_EQ(runs_, 0);
}

TEST_F(RegistryTest, ExceptionsFromBodiesBecomeRejections) {
  registry_.add_sync("fs_read_text", {},
                     [](const Json&) -> Json { throw CommandError("Access to '/etc' is not allowed."); });
  registry_.add_sync("boom", {}, [](const Json&) -> Json { throw std::runtime_error("disk on fire"); });
  EXPECT_EQ(*call(R"({"cmd":"fs_read_text"})")->error, "Access to '/etc' is not allowed.");
  EXPECT_EQ(*call(R"({"cmd":"boom"})")->error, "Command 'boom' failed: disk on fire");
}

TEST(Reply, AnswersOnceAndNeverHangs) {
  auto reply = std::make_shared<RecordingReply>();
  reply->resolve(1);
  reply->reject("late");
  reply->resolve(2);
  EXPECT_EQ(reply->answers, 1);
  EXPECT_EQ(reply->value, Json(1));

  // A command that drops its reply unanswered rejects instead of leaving the page
  // waiting forever.
  std::optional<std::string> error;
  {
    class Probe final : public Reply {
     public:
      explicit Probe(std::optional<std::string>& out) : out_(out) {}
      ~Probe() override { reject_if_unanswered(); }

     protected:
      void send_value(const Json&) override {}
      void send_error(const std::string& message) override { out_ = message; }

     private:
      std::optional<std::string>& out_;
    };
    Probe probe(error);
  }
  EXPECT_TRUE(error);
}

}  // namespace
}  // namespace vorlith::bridge
