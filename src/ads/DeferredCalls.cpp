/*
 * Starts a timed sequence for each call; Run holds its own copies, so it can resume after its
 * DeferredCalls is gone and drop the call.
 */
#include "ads/DeferredCalls.h"

#include <utility>

#include "engine/Wait.h"

namespace bg {

void DeferredCalls::After(float seconds, std::function<void()> call) {
    scene_.StartSequence(Run(seconds, alive_, std::move(call)));
}

engine::Task<void> DeferredCalls::Run(float seconds, std::weak_ptr<bool> alive,
                                      std::function<void()> call) {
    co_await engine::Wait(seconds);
    if (!alive.expired() && call) {
        call();
    }
}

}  // namespace bg
