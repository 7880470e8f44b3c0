// A list of handlers called in subscription order. Handlers may subscribe or unsubscribe
// others while it is raised; a handler removed during a raise is not called afterwards.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace bg::engine {

template <typename... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;
    using Id = std::size_t;

    Id Subscribe(Handler handler) {
        slots_.push_back(std::make_shared<Slot>(Slot{++lastId_, std::move(handler)}));
        return lastId_;
    }
    void Unsubscribe(Id id) {
        for (auto& slot : slots_) {
            if (slot->id == id) {
                slot->id = 0;
            }
        }
        Compact();
    }
    void Clear() {
        for (auto& slot : slots_) {
            slot->id = 0;
        }
        Compact();
    }
    bool Empty() const {
        for (const auto& slot : slots_) {
            if (slot->id != 0) {
                return false;
            }
        }
        return true;
    }
    void Raise(Args... args) {
        ++raising_;
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            // Holding the slot keeps the handler alive even if it unsubscribes itself or a
            // subscription moves the list.
            const std::shared_ptr<Slot> slot = slots_[i];
            if (slot->id != 0) {
                slot->handler(args...);
            }
        }
        --raising_;
        Compact();
    }

private:
    struct Slot {
        Id id;
        Handler handler;
    };
    void Compact() {
        if (raising_ == 0) {
            std::erase_if(slots_, [](const std::shared_ptr<Slot>& slot) { return slot->id == 0; });
        }
    }
    std::vector<std::shared_ptr<Slot>> slots_;
    Id lastId_ = 0;
    int raising_ = 0;
};

}  // namespace bg::engine
