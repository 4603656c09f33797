#pragma once
// The stored words: an open-addressing hash table over one character arena, each
// word with an index into a pool of flag lists. Built for the load of ~100,000
// dictionary lines with several hundred thousand derived forms.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/spell/affix.h"

namespace vorlith::spell {

class WordStore {
 public:
  using Id = std::uint32_t;
  static constexpr Id kNone = 0xFFFFFFFFu;

  WordStore();
  void reserve(std::size_t words);

  Id find(std::string_view word) const;
  // The id of the word, stored now with no flags when it was not there.
  Id insert(std::string_view word, bool* inserted = nullptr);
  std::span<const Flag> flags(Id id) const;
  bool has_flag(Id id, Flag flag) const;
  // Adds flags to the word's list (a union; order of first appearance kept).
  void merge_flags(Id id, std::span<const Flag> flags);
  std::string_view word(Id id) const;
  std::size_t size() const { return count_; }

 private:
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    std::uint32_t flags = 0;  // index into lists_; 0 = no flags
  };
  static std::uint32_t hash_of(std::string_view word);
  void grow();

  struct Bucket {
    std::uint32_t hash = 0;
    Id id = kNone;  // kNone = empty, else index into slots_
  };
  std::vector<Bucket> table_;
  std::vector<Slot> slots_;
  std::string arena_;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> lists_;  // {offset, count} into pool_
  std::vector<Flag> pool_;
  std::size_t count_ = 0;
  std::size_t mask_ = 0;
};

}  // namespace vorlith::spell
