// Runs started tasks (timed sequences and fire-and-forget calls) and resumes waits once
// their time has passed. Owned by the scene; steps once per frame. Every resumption of a
// chain goes through ResumeChain so that a stopped chain is never resumed and a chain is
// never destroyed while it runs.
#pragma once

#include <cstdint>
#include <exception>
#include <vector>

#include "engine/Coroutine.h"
#include "engine/SequenceHandle.h"
#include "engine/Task.h"
#include "engine/TaskContext.h"

namespace bg::engine {

class Component;

class Scheduler {
public:
    Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // Starts `task` at once (it runs up to its first suspension). `owner`, when given,
    // stops it on destruction.
    SequenceHandle Start(Task<void> task, const Component* owner = nullptr);
    void Stop(std::uint32_t slot, std::uint32_t generation);
    bool Running(std::uint32_t slot, std::uint32_t generation) const;
    void StopOwnedBy(const Component* owner);
    void StopAll();
    std::size_t RunningCount() const;

    // Enters a new frame at `time` (seconds since the scene began): waits started from now
    // on count from this frame.
    void BeginFrame(double time, std::uint64_t frame);
    // Resumes every wait that is over (and began in an earlier frame).
    void ResumeDue();
    double Time() const { return time_; }
    std::uint64_t Frame() const { return frame_; }

    // Used by awaiters.
    void ResumeChain(const TaskContext& context, coro::coroutine_handle<> handle);
    std::uint32_t AddWait(const TaskContext& context, coro::coroutine_handle<> handle,
                          double seconds, std::uint32_t& generation);
    void CancelWait(std::uint32_t index, std::uint32_t generation);
    void OnRootFinished(const TaskContext& context, std::exception_ptr failure) noexcept;

private:
    struct Root {
        coro::coroutine_handle<> frame;
        const Component* owner = nullptr;
        std::uint32_t generation = 1;
        bool live = false;
        bool running = false;
        bool finished = false;
        bool stopRequested = false;
    };
    struct WaitEntry {
        TaskContext context;
        coro::coroutine_handle<> handle;
        double resumeAt = 0.0;
        std::uint64_t startFrame = 0;
        std::uint32_t generation = 1;
        bool live = false;
    };
    void DestroyRoot(std::uint32_t slot);
    bool IsCurrent(const TaskContext& context) const;

    std::vector<Root> roots_;
    std::vector<std::uint32_t> freeRoots_;
    std::vector<WaitEntry> waits_;
    std::vector<std::uint32_t> freeWaits_;
    double time_ = 0.0;
    std::uint64_t frame_ = 0;
};

}  // namespace bg::engine
