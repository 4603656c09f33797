/*
 * Keeps a set of distinct words, each with a list of flags. The bytes of every word are appended
 * to one arena, and each word gets a Slot holding its hash, offset, length and flag list; the
 * Slot's index is the word's id. A linear-probing table of power-of-two size maps hashes to ids.
 * Ids are handed out in insertion order and words are never removed, so an id stays valid for the
 * store's life. Flag lists live in pool_ and are reached through lists_, whose entry 0 is the
 * empty list. The table is kept at most half full, so every probe ends at an empty bucket.
 */
#include "engine/spell/word_store.h"

#include <algorithm>
#include <stdexcept>

namespace vorlith::spell {

WordStore::WordStore() {
  // Starts at 1024 buckets. Every later size is a doubling, so the size stays a power of two and
  // size - 1 works as a mask.
  table_.assign(1024, Bucket{});
  mask_ = table_.size() - 1;
  // Entry 0 is the empty list that a new slot's flags = 0 points at.
  lists_.emplace_back(0, 0);
}

void WordStore::reserve(std::size_t words) {
  std::size_t size = table_.size();
  while (size < words * 2) size *= 2;
  if (size != table_.size()) {
    table_.assign(size, Bucket{});
    mask_ = size - 1;
    // Existing ids are placed again from their stored hashes, so the arena is never re-read.
    for (Id id = 0; id < slots_.size(); ++id) {
      std::size_t i = slots_[id].hash & mask_;
      while (table_[i].id != kNone) i = (i + 1) & mask_;
      table_[i] = {slots_[id].hash, id};
    }
  }
  slots_.reserve(words);
  arena_.reserve(words * 9);
}

std::uint32_t WordStore::hash_of(std::string_view word) {
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ word.size();
  std::size_t i = 0;
  for (; i + 8 <= word.size(); i += 8) {
    std::uint64_t chunk = 0;
    // Bytes are packed lowest first, so the hash does not depend on the machine's byte order.
    for (int k = 0; k < 8; ++k) chunk |= static_cast<std::uint64_t>(static_cast<unsigned char>(word[i + k])) << (8 * k);
    h = (h ^ chunk) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  std::uint64_t tail = 0;
  for (int k = 0; i < word.size(); ++i, ++k) tail |= static_cast<std::uint64_t>(static_cast<unsigned char>(word[i])) << (8 * k);
  h = (h ^ tail) * 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 29;
  h *= 0x9E3779B97F4A7C15ull;
  // Only the top 32 bits are kept; they are stored in both Slot and Bucket.
  return static_cast<std::uint32_t>(h >> 32);
}

WordStore::Id WordStore::find(std::string_view word) const {
  const std::uint32_t h = hash_of(word);
  std::size_t i = h & mask_;
  while (true) {
    const Bucket bucket = table_[i];
    if (bucket.id == kNone) return kNone;
    const Slot& slot = slots_[bucket.id];
    // The stored hash and the length are compared first, so the byte comparison runs only on
    // likely matches.
    if (bucket.hash == h && slot.length == word.size() &&
        std::string_view(arena_.data() + slot.offset, slot.length) == word)
      return bucket.id;
    i = (i + 1) & mask_;
  }
}

void WordStore::grow() {
  std::vector<Bucket> bigger(table_.size() * 2, Bucket{});
  mask_ = bigger.size() - 1;
  for (Id id = 0; id < slots_.size(); ++id) {
    std::size_t i = slots_[id].hash & mask_;
    while (bigger[i].id != kNone) i = (i + 1) & mask_;
    bigger[i] = {slots_[id].hash, id};
  }
  table_.swap(bigger);
}

WordStore::Id WordStore::insert(std::string_view word, bool* inserted) {
  const std::uint32_t h = hash_of(word);
  std::size_t i = h & mask_;
  while (true) {
    const Bucket bucket = table_[i];
    if (bucket.id == kNone) break;
    const Slot& slot = slots_[bucket.id];
    if (bucket.hash == h && slot.length == word.size() &&
        std::string_view(arena_.data() + slot.offset, slot.length) == word) {
      if (inserted) *inserted = false;
      return bucket.id;
    }
    i = (i + 1) & mask_;
  }
  // Offsets and ids are stored as 32-bit values, so growth past that range is refused before
  // anything is changed.
  if (arena_.size() + word.size() > 0xFFFFFFF0u || slots_.size() >= 0xFFFFFFF0u)
    throw std::length_error("the dictionary is too large");
  const Id id = static_cast<Id>(slots_.size());
  slots_.push_back({h, static_cast<std::uint32_t>(arena_.size()), static_cast<std::uint32_t>(word.size()), 0});
  arena_.append(word);
  // The probe stopped at the first empty bucket, which is where the new word goes.
  table_[i] = {h, id};
  ++count_;
  // Growth happens once more than half the buckets are used, e.g. on the 513th word of a
  // 1024-bucket table.
  if (count_ * 2 > table_.size()) grow();
  if (inserted) *inserted = true;
  return id;
}

std::span<const Flag> WordStore::flags(Id id) const {
  const auto [offset, count] = lists_[slots_[id].flags];
  return {pool_.data() + offset, count};
}

bool WordStore::has_flag(Id id, Flag flag) const {
  for (const Flag f : flags(id))
    if (f == flag) return true;
  return false;
}

void WordStore::merge_flags(Id id, std::span<const Flag> added) {
  if (added.empty()) return;
  if (slots_[id].flags == 0) {
    // No flags yet: the new list, without repeats.
    const auto offset = static_cast<std::uint32_t>(pool_.size());
    for (const Flag f : added)
      if (std::find(pool_.begin() + offset, pool_.end(), f) == pool_.end()) pool_.push_back(f);
    lists_.emplace_back(offset, static_cast<std::uint32_t>(pool_.size() - offset));
    slots_[id].flags = static_cast<std::uint32_t>(lists_.size() - 1);
    return;
  }
  // This span points into pool_, which the insert below may reallocate, so its contents are copied
  // into merged first.
  const auto current = flags(id);
  std::vector<Flag> merged(current.begin(), current.end());
  bool changed = false;
  for (const Flag f : added) {
    if (std::find(merged.begin(), merged.end(), f) == merged.end()) {
      merged.push_back(f);
      changed = true;
    }
  }
  if (!changed) return;
  const auto offset = static_cast<std::uint32_t>(pool_.size());
  // The merged list is appended as a new copy and the slot is pointed at it; the old copy stays in
  // pool_ with nothing referring to it.
  pool_.insert(pool_.end(), merged.begin(), merged.end());
  lists_.emplace_back(offset, static_cast<std::uint32_t>(merged.size()));
  slots_[id].flags = static_cast<std::uint32_t>(lists_.size() - 1);
}

std::string_view WordStore::word(Id id) const {
  const Slot& slot = slots_[id];
  // The view points into arena_ and may dangle once a later insert makes the arena reallocate.
  return {arena_.data() + slot.offset, slot.length};
}

}  // namespace vorlith::spell
