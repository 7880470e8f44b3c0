// StateSet: a set of small plain keys (positions, positions with dice) for the turn
// searches, cleared in constant time.
//
// Open addressing with linear probing; each slot carries the generation it was filled
// in, so Clear only starts a new generation. The table doubles when half full and
// keeps its size across clears, so a search that has run once allocates nothing more.
// Keys are compared and hashed as bytes: they must have no padding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace bg {

template <class Key>
class StateSet {
    static_assert(std::is_trivially_copyable_v<Key> &&
                  std::has_unique_object_representations_v<Key>);

public:
    StateSet() : slots_(kInitialSlots) {}

    void Clear() {
        size_ = 0;
        if (++generation_ == 0) {  // wrapped round: forget every stamp once
            for (Slot& slot : slots_) {
                slot.generation = 0;
            }
            generation_ = 1;
        }
    }

    // Adds the key; false when it was already there.
    bool Insert(const Key& key) {
        if (2 * (size_ + 1) > slots_.size()) {
            Grow();
        }
        return Place(key, Hash(key));
    }

private:
    static constexpr std::size_t kInitialSlots = 1024;

    struct Slot {
        Key key;
        std::uint32_t generation = 0;
    };

    static std::uint64_t Hash(const Key& key) {
        unsigned char bytes[sizeof(Key)];
        std::memcpy(bytes, &key, sizeof(Key));
        std::uint64_t hash = 1469598103934665603ull;  // FNV-1a, then a final mix
        for (const unsigned char b : bytes) {
            hash = (hash ^ b) * 1099511628211ull;
        }
        hash ^= hash >> 29;
        hash *= 0xbf58476d1ce4e5b9ull;
        return hash ^ (hash >> 32);
    }

    bool Place(const Key& key, std::uint64_t hash) {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (slot.generation != generation_) {
                slot.key = key;
                slot.generation = generation_;
                ++size_;
                return true;
            }
            if (std::memcmp(&slot.key, &key, sizeof(Key)) == 0) {
                return false;
            }
        }
    }

    void Grow() {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        const std::uint32_t filled = generation_;
        generation_ = 1;
        size_ = 0;
        for (const Slot& slot : old) {
            if (slot.generation == filled) {
                Place(slot.key, Hash(slot.key));
            }
        }
    }

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
    std::uint32_t generation_ = 1;
};

}  // namespace bg
