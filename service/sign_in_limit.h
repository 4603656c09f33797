#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "service/storage.h"

namespace vorlith::service {

// How many wrong passwords in a row a key may send before it waits, and how the
// wait grows.
struct SignInLimits {
  int failures_before_wait = 5;
  Seconds first_wait = 30;         // after the last failure allowed
  Seconds longest_wait = 15 * 60;  // each further failure doubles the wait up to this
  Seconds forget_after = 3600;    // a key that has not failed for this long starts again
};

// Slows down password guessing: failures are counted per key (an account's
// address, a client's network address), and a key that has failed too often must
// wait, twice as long after each further failure, before its password is checked
// again. Counts live in memory: a restart forgets them, which only gives a guesser
// the free failures again. Thread-safe.
class SignInLimiter {
 public:
  struct Key {
    std::string name;  // "account:…" or "address:…"
    SignInLimits limits;
  };

  // Seconds the slowest of the keys must still wait; 0 when none is held back.
  Seconds wait(const std::vector<Key>& keys, Seconds now);
  void failed(const std::vector<Key>& keys, Seconds now);
  // A right password clears what its account had against it (not its address's
  // count: one known account must not reset a guesser's address).
  void succeeded(const std::string& key_name);

 private:
  struct Record {
    int failures = 0;
    Seconds last_failure = 0;
    Seconds blocked_until = 0;
  };
  void forget_stale(Seconds now);

  std::mutex mutex_;
  std::map<std::string, Record> records_;
};

// "30 seconds", "1 minute", "15 minutes": a wait as a person reads it, rounded up.
std::string wait_text(Seconds wait);

}  // namespace vorlith::service
