#include "shell/files/io_queue.h"

#include <utility>

namespace vorlith::files {

ThreadIoQueue::ThreadIoQueue(Post post) : post_(std::move(post)), worker_([this] { run(); }) {}

ThreadIoQueue::~ThreadIoQueue() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  worker_.join();
}

void ThreadIoQueue::submit(Job job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void ThreadIoQueue::run() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // The job owns nothing the main loop needs once it has returned its part:
    // whatever must be released on the main loop travels in that part.
    MainLoopPart part = job();
    job = nullptr;
    if (part) post_(std::move(part));
  }
}

}  // namespace vorlith::files
