/*
 * Counts failed password checks per key name in a mutex-guarded map and turns each count into a
 * wait that doubles from first_wait up to longest_wait. A wrong password is reported to failed()
 * with every key it touches, and a right one to succeeded() for its account key. wait() reports
 * the longest block still running among the keys. A record restarts after forget_after without a
 * failure, and past kPruneAbove entries the table drops its stale records.
 */
#include "service/sign_in_limit.h"

#include <algorithm>

namespace vorlith::service {

namespace {

// Past this many keys the stale ones are dropped, so a spray of made-up
// addresses cannot grow the table without end.
constexpr std::size_t kPruneAbove = 10000;
// Longest forget_after any key uses; a record older than this counts for nothing.
constexpr Seconds kStaleAfter = 24 * 3600;

// over counts the failures at or past the limit. With failures_before_wait 5, the fifth failure
// gives over 1 and waits first_wait (30), the sixth 60 and the seventh 120, up to longest_wait.
// The loop stops once the cap is reached, so a long run of failures cannot overflow wait.
Seconds wait_after(int failures, const SignInLimits& limits) {
  const int over = failures - limits.failures_before_wait + 1;
  if (over <= 0) return 0;
  Seconds wait = limits.first_wait;
  for (int i = 1; i < over && wait < limits.longest_wait; ++i) wait *= 2;
  return std::min(wait, limits.longest_wait);
}

}  // namespace

// A key with no record adds nothing. A key whose block has passed gives a zero or negative
// difference, and longest starts at 0, so the result never goes below 0.
Seconds SignInLimiter::wait(const std::vector<Key>& keys, Seconds now) {
  std::lock_guard lock(mutex_);
  Seconds longest = 0;
  for (const auto& key : keys) {
    const auto found = records_.find(key.name);
    if (found != records_.end()) longest = std::max(longest, found->second.blocked_until - now);
  }
  return longest;
}

void SignInLimiter::failed(const std::vector<Key>& keys, Seconds now) {
  std::lock_guard lock(mutex_);
  // Pruning runs before any new key is added, and forget_stale relies on the lock already held
  // here.
  if (records_.size() > kPruneAbove) forget_stale(now);
  for (const auto& key : keys) {
    Record& record = records_[key.name];
    // The count restarts when the last failure is at least forget_after old. The block is then set
    // from the new count on every failure, even one sent while the key is still blocked.
    if (record.failures > 0 && now - record.last_failure >= key.limits.forget_after) record = {};
    ++record.failures;
    record.last_failure = now;
    record.blocked_until = now + wait_after(record.failures, key.limits);
  }
}

void SignInLimiter::succeeded(const std::string& key_name) {
  std::lock_guard lock(mutex_);
  records_.erase(key_name);
}

// Drops records that block nothing now and whose last failure is at least kStaleAfter old; a key
// still blocked is kept however old its last failure is.
void SignInLimiter::forget_stale(Seconds now) {
  std::erase_if(records_, [now](const auto& entry) {
    return entry.second.blocked_until <= now && now - entry.second.last_failure >= kStaleAfter;
  });
}

// Under a minute shows whole seconds, at least 1, so 0 reads "1 second". From a minute on, the
// minutes are rounded up: 60 gives 1, and 61 gives (61+59)/60 = 2.
std::string wait_text(Seconds wait) {
  if (wait < 60) {
    const Seconds seconds = std::max<Seconds>(wait, 1);
    return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
  }
  const Seconds minutes = (wait + 59) / 60;
  return std::to_string(minutes) + (minutes == 1 ? " minute" : " minutes");
}

}  // namespace vorlith::service
