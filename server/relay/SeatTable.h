// A relay group's seats by client id, in id order, as a map would keep them, but flat and in
// the group's own memory for the usual two seats (a host and its guest): a forward finds its
// destination without following tree nodes scattered over the heap. Inserting or erasing
// moves the seats after it, so references into the table do not outlive either.
#pragma once

#include <boost/container/small_vector.hpp>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace bg::server {

template <class Seat>
class SeatTable {
public:
    using Entry = std::pair<std::uint32_t, Seat>;
    using iterator = typename boost::container::small_vector<Entry, 2>::iterator;

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    bool empty() const { return entries_.empty(); }

    iterator find(std::uint32_t id) {
        const auto it = LowerBound(id);
        return it != entries_.end() && it->first == id ? it : entries_.end();
    }
    bool contains(std::uint32_t id) { return find(id) != entries_.end(); }
    // The seat of `id`, made empty when there is none.
    Seat& operator[](std::uint32_t id) {
        auto it = LowerBound(id);
        if (it == entries_.end() || it->first != id) {
            it = entries_.emplace(it, id, Seat{});
        }
        return it->second;
    }
    void erase(iterator it) { entries_.erase(it); }
    void clear() { entries_.clear(); }

private:
    iterator LowerBound(std::uint32_t id) {
        return std::lower_bound(
            entries_.begin(), entries_.end(), id,
            [](const Entry& entry, std::uint32_t key) { return entry.first < key; });
    }

    boost::container::small_vector<Entry, 2> entries_;
};

}  // namespace bg::server
