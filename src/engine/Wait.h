// `co_await Wait(seconds)` inside a started task: resumes in the first frame in which at
// least `seconds` have passed since the wait began (never in the same frame; Wait(0) resumes
// in the next frame). Frame times are summed in double precision and compared with a 1 µs
// tolerance, so 30 frames of 1/60 s make a 0.5 s wait.
#pragma once

#include <cstdint>
#include <stdexcept>

#include "engine/Coroutine.h"
#include "engine/Scheduler.h"

namespace bg::engine {

class Wait {
public:
    explicit Wait(float seconds) : seconds_(seconds) {}
    Wait(const Wait&) = delete;
    Wait& operator=(const Wait&) = delete;
    ~Wait() {
        if (scheduler_ != nullptr) {
            scheduler_->CancelWait(index_, generation_);
        }
    }

    bool await_ready() const noexcept { return false; }
    template <typename Promise>
    void await_suspend(coro::coroutine_handle<Promise> handle) {
        const TaskContext& context = handle.promise().context;
        if (context.scheduler == nullptr) {
            throw std::logic_error("Wait used outside a started sequence");
        }
        scheduler_ = context.scheduler;
        index_ = scheduler_->AddWait(context, handle, seconds_, generation_);
    }
    void await_resume() noexcept { scheduler_ = nullptr; }

private:
    float seconds_;
    Scheduler* scheduler_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace bg::engine
