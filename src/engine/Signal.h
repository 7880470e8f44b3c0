// A list of handlers called in subscription order. Handlers may subscribe or unsubscribe
// others while it is raised; a handler removed during a raise is not called afterwards.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace bg::engine {

template <typename... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;
    using Id = std::size_t;

    Id Subscribe(Handler handler) {
        slots_.push_back({++lastId_, std::move(handler)});
        return lastId_;
    }
    void Unsubscribe(Id id) {
        for (auto& slot : slots_) {
            if (slot.id == id) {
                slot.id = 0;
            }
        }
    }
    void Clear() {
        for (auto& slot : slots_) {
            slot.id = 0;
        }
    }
    bool Empty() const {
        for (const auto& slot : slots_) {
            if (slot.id != 0) {
                return false;
            }
        }
        return true;
    }
    void Raise(Args... args) {
        ++raising_;
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i].id != 0) {
                Handler handler = slots_[i].handler;  // survives the handler unsubscribing itself
                handler(args...);
            }
        }
        if (--raising_ == 0) {
            std::erase_if(slots_, [](const Slot& slot) { return slot.id == 0; });
        }
    }

private:
    struct Slot {
        Id id;
        Handler handler;
    };
    std::vector<Slot> slots_;
    Id lastId_ = 0;
    int raising_ = 0;
};

}  // namespace bg::engine
