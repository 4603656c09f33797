#include "shell/files/io_queue.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vorlith::files {
namespace {

// A stand-in for the main loop: parts handed over by the worker wait here until
// the test runs them, as the window's loop would.
class FakeMainLoop {
 public:
  void post(IoQueue::MainLoopPart part) {
    std::lock_guard lock(mutex_);
    parts_.push_back(std::move(part));
  }
  void run_pending() {
    std::vector<IoQueue::MainLoopPart> parts;
    {
      std::lock_guard lock(mutex_);
      parts.swap(parts_);
    }
    for (auto& part : parts) part();
  }

 private:
  std::mutex mutex_;
  std::vector<IoQueue::MainLoopPart> parts_;
};

TEST(ThreadIoQueue, RunsJobsOffTheCallerInOrderAndAnswersThroughTheMainLoop) {
  FakeMainLoop loop;
  std::vector<int> ran;
  std::vector<int> answered;
  std::thread::id worker;
  {
    ThreadIoQueue queue([&loop](IoQueue::MainLoopPart part) { loop.post(std::move(part)); });
    for (int i = 0; i < 50; ++i) {
      queue.submit([&, i]() -> IoQueue::MainLoopPart {
        worker = std::this_thread::get_id();
        ran.push_back(i);
        return [&answered, i] { answered.push_back(i); };
      });
    }
    // Leaving the scope waits for every job submitted: none is dropped.
  }
  EXPECT_NE(worker, std::this_thread::get_id());
  ASSERT_EQ(ran.size(), 50U);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(ran[static_cast<std::size_t>(i)], i);
  EXPECT_TRUE(answered.empty());  // nothing answers until the main loop runs
  loop.run_pending();
  EXPECT_EQ(answered, ran);
}

}  // namespace
}  // namespace vorlith::files
