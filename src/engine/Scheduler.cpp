/*
 * Drives coroutine chains from two pools of reusable slots, one for started roots and one for
 * timed waits. Start runs a chain at once; awaiters park it through AddWait, and ResumeDue passes
 * it back to ResumeChain once the time and frame set by BeginFrame allow. Releasing a slot raises
 * its generation, which makes older handles and contexts stale. Stopping or finishing during a run
 * only sets a flag, and ResumeChain destroys the frame afterwards.
 */
#include "engine/Scheduler.h"

#include <string>

#include "engine/Log.h"

namespace bg::engine {
namespace {
// Waits compare summed frame times with this tolerance (seconds).
constexpr double kWaitTolerance = 1e-6;
}  // namespace

namespace detail {
void ReportRootFinished(const TaskContext& context, std::exception_ptr failure) noexcept {
    if (context.scheduler != nullptr) {
        context.scheduler->OnRootFinished(context, failure);
    }
}
}  // namespace detail

Scheduler::Scheduler() {
    roots_.reserve(32);
    waits_.reserve(32);
}

Scheduler::~Scheduler() {
    StopAll();
}

SequenceHandle Scheduler::Start(Task<void> task, const Component* owner) {
    // The root slot takes over the coroutine frame here, and DestroyRoot frees it. An empty task
    // gives a handle that refers to nothing.
    auto handle = task.Release();
    if (!handle) {
        return {};
    }
    std::uint32_t slot = 0;
    if (!freeRoots_.empty()) {
        slot = freeRoots_.back();
        freeRoots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(roots_.size());
        roots_.emplace_back();
    }
    Root& root = roots_[slot];
    root.frame = handle;
    root.owner = owner;
    root.live = true;
    root.running = false;
    root.finished = false;
    root.stopRequested = false;
    const TaskContext context{this, slot, root.generation};
    // Must be set before the first resume, since the chain may finish during it and report through
    // this context.
    handle.promise().context = context;
    // Built before the chain runs. If the chain ends at once, DestroyRoot raises the generation
    // from, say, 1 to 2, and this handle, still holding 1, reads as not running. The root
    // reference may also dangle by then, if the chain started others.
    const SequenceHandle result(this, slot, root.generation);
    ResumeChain(context, handle);
    return result;
}

bool Scheduler::IsCurrent(const TaskContext& context) const {
    return context.scheduler == this && context.slot < roots_.size() && roots_[context.slot].live &&
           roots_[context.slot].generation == context.generation;
}

void Scheduler::ResumeChain(const TaskContext& context, coro::coroutine_handle<> handle) {
    // Drops resumptions for a root that has ended or whose slot now serves another sequence.
    if (!IsCurrent(context) || roots_[context.slot].stopRequested) {
        return;
    }
    roots_[context.slot].running = true;
    handle.resume();
    // The vector may have grown while the chain ran: index again.
    Root& root = roots_[context.slot];
    root.running = false;
    // Only now is the chain off the call stack, so its frame can be destroyed.
    if (root.finished || root.stopRequested) {
        DestroyRoot(context.slot);
    }
}

void Scheduler::OnRootFinished(const TaskContext& context, std::exception_ptr failure) noexcept {
    if (!IsCurrent(context)) {
        return;
    }
    roots_[context.slot].finished = true;
    // Rethrown only to read its message; the failure is logged and goes no further.
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            Log::Error(std::string("Unhandled exception in a sequence: ") + error.what());
        } catch (...) {
            Log::Error("Unhandled exception in a sequence");
        }
    }
    if (!roots_[context.slot].running) {
        DestroyRoot(context.slot);
    }
}

void Scheduler::DestroyRoot(std::uint32_t slot) {
    Root& root = roots_[slot];
    if (!root.live) {
        return;
    }
    // The slot is closed before the frame is destroyed because destructors run there may call back
    // into the scheduler. A repeated Stop then finds nothing live, and a new Start may move
    // roots_, so root is not used after that point.
    auto frame = root.frame;
    root.live = false;
    root.frame = {};
    root.owner = nullptr;
    ++root.generation;
    freeRoots_.push_back(slot);
    // Destroying the frame runs the destructors of its awaiters (cancelling their waits) and
    // of every task it awaits.
    frame.destroy();
}

void Scheduler::Stop(std::uint32_t slot, std::uint32_t generation) {
    if (slot >= roots_.size() || !roots_[slot].live || roots_[slot].generation != generation) {
        return;
    }
    // A chain that stops itself cannot be destroyed under its own feet. Running turns false at
    // once, while the slot stays live until control returns to ResumeChain.
    if (roots_[slot].running) {
        roots_[slot].stopRequested = true;
        return;
    }
    DestroyRoot(slot);
}

bool Scheduler::Running(std::uint32_t slot, std::uint32_t generation) const {
    return slot < roots_.size() && roots_[slot].live && roots_[slot].generation == generation &&
           !roots_[slot].finished && !roots_[slot].stopRequested;
}

void Scheduler::StopOwnedBy(const Component* owner) {
    for (std::uint32_t slot = 0; slot < roots_.size(); ++slot) {
        // A null owner matches the live sequences started without one.
        if (roots_[slot].live && roots_[slot].owner == owner) {
            Stop(slot, roots_[slot].generation);
        }
    }
}

void Scheduler::StopAll() {
    for (std::uint32_t slot = 0; slot < roots_.size(); ++slot) {
        if (roots_[slot].live) {
            Stop(slot, roots_[slot].generation);
        }
    }
}

std::size_t Scheduler::RunningCount() const {
    std::size_t count = 0;
    for (const Root& root : roots_) {
        count += root.live && !root.finished && !root.stopRequested ? 1 : 0;
    }
    return count;
}

std::uint32_t Scheduler::AddWait(const TaskContext& context, coro::coroutine_handle<> handle,
                                 double seconds, std::uint32_t& generation) {
    std::uint32_t index = 0;
    if (!freeWaits_.empty()) {
        index = freeWaits_.back();
        freeWaits_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(waits_.size());
        waits_.emplace_back();
    }
    // With time_ at 10.0 and a wait of 0.5 seconds, resumeAt becomes 10.5. The returned index and
    // the generation together identify the entry for CancelWait.
    WaitEntry& entry = waits_[index];
    entry.context = context;
    entry.handle = handle;
    entry.resumeAt = time_ + seconds;
    entry.startFrame = frame_;
    entry.live = true;
    generation = entry.generation;
    return index;
}

void Scheduler::CancelWait(std::uint32_t index, std::uint32_t generation) {
    // Cancelling twice, or after the wait was resumed, does nothing because the generation has
    // moved on.
    if (index < waits_.size() && waits_[index].live && waits_[index].generation == generation) {
        waits_[index].live = false;
        ++waits_[index].generation;
        freeWaits_.push_back(index);
    }
}

void Scheduler::BeginFrame(double time, std::uint64_t frame) {
    time_ = time;
    frame_ = frame;
}

void Scheduler::ResumeDue() {
    const double time = time_;
    const std::uint64_t frame = frame_;
    // Entries added while resuming carry this frame as their start and wait for the next.
    const std::size_t count = waits_.size();
    for (std::size_t i = 0; i < count; ++i) {
        WaitEntry& entry = waits_[i];
        // A zero-second wait begun in frame 7 is skipped in frame 7 and resumes in frame 8. This
        // also covers new waits that reuse a freed slot below count.
        if (!entry.live || entry.startFrame >= frame || time + kWaitTolerance < entry.resumeAt) {
            continue;
        }
        // Copied out because the resumed chain may grow waits_ and invalidate entry. The entry is
        // released before resuming, so a later cancel by its awaiter has no effect.
        const TaskContext context = entry.context;
        const auto handle = entry.handle;
        CancelWait(static_cast<std::uint32_t>(i), entry.generation);
        ResumeChain(context, handle);
    }
}

}  // namespace bg::engine
