// The contact pairs' index by collider slots: an open-addressing hash table
// (linear probing, backward-shift deletion) that keeps its storage, so a new
// contact pair costs no heap allocation once the table has grown to the
// largest number of pairs seen. Lookups only; it is never iterated, so its
// layout cannot change any order.
#pragma once

#include <cstdint>
#include <vector>

namespace bt {

class PairTable {
 public:
  static constexpr uint32_t kNone = 0xffffffffu;

  /// The value under key, or kNone.
  uint32_t Find(uint64_t key) const {
    if (slots_.empty()) return kNone;
    for (size_t i = Home(key);; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.value == kNone) return kNone;
      if (s.key == key) return s.value;
    }
  }

  /// Inserts or replaces.
  void Set(uint64_t key, uint32_t value) {
    if ((size_ + 1) * 2 > slots_.size()) Grow();
    for (size_t i = Home(key);; i = (i + 1) & mask_) {
      Slot& s = slots_[i];
      if (s.value == kNone) {
        s = {key, value};
        ++size_;
        return;
      }
      if (s.key == key) {
        s.value = value;
        return;
      }
    }
  }

  void Erase(uint64_t key) {
    if (slots_.empty()) return;
    size_t i = Home(key);
    for (;; i = (i + 1) & mask_) {
      if (slots_[i].value == kNone) return;
      if (slots_[i].key == key) break;
    }
    // Pull later entries of the probe run back into the hole.
    size_t hole = i;
    for (size_t j = (hole + 1) & mask_; slots_[j].value != kNone; j = (j + 1) & mask_) {
      size_t home = Home(slots_[j].key);
      bool between = hole <= j ? (home > hole && home <= j) : (home > hole || home <= j);
      if (between) continue;
      slots_[hole] = slots_[j];
      hole = j;
    }
    slots_[hole].value = kNone;
    --size_;
  }

  size_t Size() const { return size_; }

 private:
  struct Slot {
    uint64_t key = 0;
    uint32_t value = kNone;
  };
  size_t Home(uint64_t key) const {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdull;
    key ^= key >> 33;
    return static_cast<size_t>(key) & mask_;
  }
  void Grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
    mask_ = slots_.size() - 1;
    size_ = 0;
    for (const Slot& s : old)
      if (s.value != kNone) Set(s.key, s.value);
  }

  std::vector<Slot> slots_;
  size_t mask_ = 0;
  size_t size_ = 0;
};

}  // namespace bt
