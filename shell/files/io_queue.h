#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace vorlith::files {

// Where file work runs. A job runs off the main loop and returns what must run
// back on it (answering the page); jobs run one at a time in the order given, so
// a read after a write sees what was written.
class IoQueue {
 public:
  using MainLoopPart = std::function<void()>;
  using Job = std::function<MainLoopPart()>;

  virtual ~IoQueue() = default;
  virtual void submit(Job job) = 0;
};

// Runs each job and its main-loop part at once, on the caller's thread.
class InlineIoQueue final : public IoQueue {
 public:
  void submit(Job job) override { job()(); }
};

// One worker thread. `post` hands a main-loop part to the main loop; it is called
// from the worker. Destruction finishes every job already submitted first, so no
// write is cut short when the application quits.
class ThreadIoQueue final : public IoQueue {
 public:
  using Post = std::function<void(MainLoopPart)>;

  explicit ThreadIoQueue(Post post);
  ~ThreadIoQueue() override;
  ThreadIoQueue(const ThreadIoQueue&) = delete;
  ThreadIoQueue& operator=(const ThreadIoQueue&) = delete;

  void submit(Job job) override;

 private:
  void run();

  Post post_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::thread worker_;  // last: starts once everything it uses exists
};

}  // namespace vorlith::files
