// Calls made later on the main thread, from the frame loop: how the shipped SDKs deliver
// their completions (never inside the call that started the operation). A call still
// waiting when its DeferredCalls is destroyed never runs; nor
// does any once the scene ends (the calls ride on its timed sequences).
#pragma once

#include <functional>
#include <memory>

#include "engine/Scene.h"
#include "engine/Task.h"

namespace bg {

class DeferredCalls {
public:
    explicit DeferredCalls(engine::Scene& scene) : scene_(scene) {}
    DeferredCalls(const DeferredCalls&) = delete;
    DeferredCalls& operator=(const DeferredCalls&) = delete;

    // Runs `call` in the first frame at least `seconds` from now (0 = the next frame).
    void After(float seconds, std::function<void()> call);

private:
    static engine::Task<void> Run(float seconds, std::weak_ptr<bool> alive,
                                  std::function<void()> call);

    engine::Scene& scene_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace bg
