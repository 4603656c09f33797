/*
 * Drives CommandRegistry and Reply with raw JSON text, checking both the answer and whether a body
 * ran. RegistryTest registers synchronous commands that bump runs_, so each case can show that a
 * rejection came before any body. WorkOnAWorker swaps in HeldWorker, which queues jobs instead of
 * running them, so a test can look between dispatch and finish(): worker answers still pending
 * while synchronous ones are already sent. Its messages over 300 KiB take the large-message route,
 * so the same rejections are checked where the worker parses.
 */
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
    // The body returns the width it received, which shows the value reaches the body unchanged.
    registry_.add_sync("enforce_min_width", {{"width", ArgType::UInt32}}, [this](const Json& args) -> Json {
      ++runs_;
      return args["width"];
    });
    // recursive is declared with required false, so it may be left out or given as null.
    registry_.add_sync("fs_remove", {{"path", ArgType::String}, {"recursive", ArgType::Boolean, false}},
                       [this](const Json&) -> Json {
                         ++runs_;
                         return nullptr;
                       });
  }

  std::shared_ptr<RecordingReply> call(const std::string& raw) {
    auto reply = std::make_shared<RecordingReply>();
    // The string_view overload copies a large text before handing it to the worker route.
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
  // The body answers null, so this checks that an answer arrived, not what it was.
  EXPECT_TRUE(reply->value);
  // An optional argument given as null is treated the same as one left out.
  reply = call(R"({"cmd":"fs_remove","args":{"path":"/x","recursive":null}})");
  EXPECT_TRUE(reply->value);
  EXPECT_EQ(runs_, 3);
}

TEST_F(RegistryTest, BadArgumentsRejectNamingArgumentAndCommandWithoutRunning) {
  // Each case fails a different check: a missing argument, no args at all (which becomes {}), a
  // string, a negative number, 2^32 just past the range, a fraction, and null for a required
  // argument.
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
  // Empty and cut-off text fail to parse, [] and 42 are not objects, cmd is absent or not a
  // string, and the last case sends args as an array.
  for (const std::string raw :
       {"", "{", "[]", "42", R"({"args":{}})", R"({"cmd":7})", R"({"cmd":"enforce_min_width","args":[1]})"}) {
    EXPECT_TRUE(call(raw)->error) << raw;
  }
  EXPECT_EQ(runs_, 0);
}

TEST(NestingDepth, CountsContainersOutsideStringsOnly) {
  const struct {
    std::string text;
    std::size_t depth;
  } cases[] = {
      {"42", 0},
      {"{}", 1},
      {R"([[1],[2,[3]]])", 3},
      {R"("[[[")", 0},
      {R"({"a":"\"[[{"})", 1},    // an escaped quote does not end the string
      {R"({"a":"\\","b":[]})", 2},  // an escaped backslash does not escape the quote
      {"]]][", 1},                  // not valid JSON, still counted without going below zero
  };
  // The depth is counted in one loop, so even invalid text yields a number instead of an error.
  for (const auto& c : cases) EXPECT_EQ(nesting_depth(c.text), c.depth) << c.text;
}

// Copying or serialising a value walks it recursively: a message a million levels
// deep used to overflow the stack in the first command that echoed its arguments.
TEST_F(RegistryTest, MessagesNestedTooDeeplyAreRefusedBeforeAnyCommandSeesThem) {
  registry_.add_sync("echo", {}, [this](const Json& args) -> Json {
    ++runs_;
    return args;
  });
  const auto nested = [](std::size_t levels) {
    return R"({"cmd":"echo","args":{"value":)" + std::string(levels, '[') + std::string(levels, ']') + "}}";
  };
  // A million brackets are counted without recursion, and the message is refused before parsing,
  // so nothing recurses over it.
  const auto deep = call(nested(1'000'000));
  EXPECT_EQ(deep->error, "Malformed bridge message: arrays and objects nested more than 1024 levels deep.");
  EXPECT_EQ(runs_, 0);
  // The outer object is level 1 and args level 2, so 1022 brackets reach 1024 exactly. The limit
  // refuses only depths above it, so this message runs.
  const auto deepest_allowed = call(nested(kMaxMessageDepth - 2));  // the message and its arguments are two
  EXPECT_TRUE(deepest_allowed->value) << deepest_allowed->error.value_or("");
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
  // Only the first answer counts: the later reject and resolve are ignored, as answers stays 1
  // shows.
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
      // The destructor calls reject_if_unanswered, which is what turns an unanswered reply into a
      // rejection.
      ~Probe() override { reject_if_unanswered(); }

     protected:
      void send_value(const Json&) override {}
      void send_error(const std::string& message) override { out_ = message; }

     private:
      std::optional<std::string>& out_;
    };
    // probe leaves scope without an answer, so its destructor writes the rejection into error.
    Probe probe(error);
  }
  EXPECT_TRUE(error);
}

// A worker that keeps its jobs until the test runs them, and a main loop the
// test turns by hand.
class HeldWorker final : public files::IoQueue {
 public:
  void submit(Job job) override { jobs.push_back(std::move(job)); }
  // Runs every job, then the main-loop parts they handed back, in order.
  void finish() {
    std::vector<MainLoopPart> parts;
    // Every job runs before any main-loop part, matching worker work that finishes before the main
    // loop answers.
    for (auto& job : jobs) parts.push_back(job());
    jobs.clear();
    for (auto& part : parts) part();
  }
  std::vector<Job> jobs;
};

class WorkOnAWorker : public ::testing::Test {
 protected:
  void SetUp() override {
    // The worker is set before any dispatch; every command registered with add_work then queues
    // its work on it.
    registry_.set_worker(worker_);
    registry_.add_work("project_write", {{"path", ArgType::String}, {"project", ArgType::Object}},
                       [this](const Json& args) -> Json {
                         ++runs_;
                         // Answers with the number of members in project; the large write's
                         // project has the single key "text", so it saves 1.
                         return {{"saved", args["project"].size()}};
                       });
    registry_.add_work("broken", {}, [](const Json&) -> Json { throw CommandError("It broke."); });
    registry_.add_sync("app_info", {}, [](const Json&) -> Json { return "now"; });
  }

  std::shared_ptr<RecordingReply> call(const std::string& raw) {
    auto reply = std::make_shared<RecordingReply>();
    registry_.dispatch(std::string_view(raw), reply);
    return reply;
  }

  static std::string large_write(const std::string& head) {
    // 300 KiB of 'x' takes the message past the 256 KiB threshold. The head parameter lets a test
    // change the message's first bytes.
    return head + R"("args":{"path":"/p","project":{"text":")" + std::string(300 * 1024, 'x') + R"("}}})";
  }

  HeldWorker worker_;
  CommandRegistry registry_;
  int runs_ = 0;
};

TEST_F(WorkOnAWorker, WorkAnswersFromTheMainLoopOnlyAfterTheWorkerRanIt) {
  // This is below the threshold, so it is parsed on the main loop and only its work is queued.
  const auto small = call(R"({"cmd":"project_write","args":{"path":"/p","project":{"a":1,"b":2}}})");
  const auto large = call(large_write(R"({"cmd":"project_write",)"));
  const auto quick = call(R"({"cmd":"app_info"})");
  const auto failing = call(R"({"cmd":"broken"})");
  EXPECT_EQ(quick->value, Json("now"));  // not held up by the work queued before it
  EXPECT_EQ(runs_, 0);
  EXPECT_EQ(small->answers + large->answers + failing->answers, 0);
  // Three jobs are queued: small, large and failing; app_info never reaches the worker.
  EXPECT_EQ(worker_.jobs.size(), 3u);

  worker_.finish();
  EXPECT_EQ(small->value, Json({{"saved", 2}}));
  EXPECT_EQ(large->value, Json({{"saved", 1}}));
  EXPECT_EQ(failing->error, "It broke.");
  EXPECT_EQ(runs_, 2);
}

// A large message is parsed on the worker; what it says there must still be a
// proper call of the command its first bytes named.
TEST_F(WorkOnAWorker, LargeMessagesAreCheckedWhereTheyAreParsed) {
  // The first bytes name project_write but the parsed cmd differs, so the worker's equality check
  // rejects it.
  const auto renamed = call(large_write(R"({"cmd":"project_write","cmd":"app_info",)"));
  const auto untyped =
      call(R"({"cmd":"project_write","args":{"path":7,"project":")" + std::string(300 * 1024, 'x') + R"("}})");
  // The text is cut off mid-string, so the worker's parse yields a discarded value.
  const auto cut_short = call(R"({"cmd":"project_write","args":{"path":")" + std::string(300 * 1024, 'x'));
  worker_.finish();
  EXPECT_EQ(renamed->error, "Malformed bridge message: expected an object with a string 'cmd'.");
  EXPECT_EQ(untyped->error, "Argument 'path' of command 'project_write' must be a string.");
  EXPECT_EQ(cut_short->error, "Malformed bridge message: not JSON.");
  EXPECT_EQ(runs_, 0);

  // Its first bytes name a worker command, so even the depth check waits for the worker.
  const auto deep = call(R"({"cmd":"project_write","args":{"path":"/p","project":{"a":)" + std::string(300 * 1024, '[') +
                         std::string(300 * 1024, ']') + "}}}");
  EXPECT_EQ(deep->answers, 0);  // checked on the worker, not on the main loop
  worker_.finish();
  EXPECT_EQ(deep->error, "Malformed bridge message: arrays and objects nested more than 1024 levels deep.");
}

}  // namespace
}  // namespace vorlith::bridge
