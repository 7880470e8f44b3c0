// Task<T>: a lazy coroutine used for timed sequences (Task<void>, which `co_await Wait(s)`)
// and for asynchronous service calls (`T value = co_await SomeCall();`). A task runs when it
// is awaited or started on the scheduler (Scene::StartSequence / Component::StartSequence).
// An exception leaving a task reaches whoever awaits it; one leaving a started root is
// logged as an error. The task object owns its coroutine frame.
#pragma once

#include <exception>
#include <optional>
#include <utility>

#include "engine/Coroutine.h"
#include "engine/TaskContext.h"

namespace bg::engine {

class Scheduler;
template <typename T>
class Task;

namespace detail {

// Root tasks report their end to the scheduler; awaited tasks continue their awaiter.
void ReportRootFinished(const TaskContext& context, std::exception_ptr failure) noexcept;

// Tasks hand control back and forth without symmetric transfer (which needs tail calls that
// some targets, e.g. WebAssembly without the tail-call feature, lack): an awaited task is
// resumed from its awaiter; if it finishes at once the awaiter does not suspend, otherwise
// its end resumes the awaiter.
struct PromiseBase {
    TaskContext context;
    coro::coroutine_handle<> continuation;
    std::exception_ptr exception;
    bool starting = false;  // inside the awaiter's first resume
    bool finishedWhileStarting = false;

    coro::suspend_always initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <typename Promise>
        void await_suspend(coro::coroutine_handle<Promise> handle) noexcept {
            PromiseBase& promise = handle.promise();
            if (!promise.continuation) {
                ReportRootFinished(promise.context, promise.exception);
            } else if (promise.starting) {
                promise.finishedWhileStarting = true;  // the awaiter goes on by itself
            } else {
                // May destroy this frame (the awaiter owns it); nothing here touches it after.
                promise.continuation.resume();
            }
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { exception = std::current_exception(); }
};

template <typename T>
struct TaskPromise : PromiseBase {
    std::optional<T> value;
    Task<T> get_return_object() noexcept;
    template <typename U>
    void return_value(U&& result) {
        value.emplace(std::forward<U>(result));
    }
    T TakeResult() {
        if (exception) {
            std::rethrow_exception(exception);
        }
        return std::move(*value);
    }
};

template <>
struct TaskPromise<void> : PromiseBase {
    Task<void> get_return_object() noexcept;
    void return_void() noexcept {}
    void TakeResult() {
        if (exception) {
            std::rethrow_exception(exception);
        }
    }
};

}  // namespace detail

template <typename T = void>
class [[nodiscard]] Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using Handle = coro::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle handle) : handle_(handle) {}
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    // Gives up ownership of the frame (the scheduler takes it when the task is started).
    Handle Release() { return std::exchange(handle_, {}); }

    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        template <typename Promise>
        bool await_suspend(coro::coroutine_handle<Promise> parent) noexcept {
            promise_type& promise = child.promise();
            promise.continuation = parent;
            promise.context = parent.promise().context;
            promise.starting = true;
            child.resume();
            promise.starting = false;
            return !promise.finishedWhileStarting;  // finished at once: no suspension
        }
        T await_resume() { return child.promise().TakeResult(); }
    };
    Awaiter operator co_await() && noexcept { return Awaiter{handle_}; }
    Awaiter operator co_await() & noexcept { return Awaiter{handle_}; }

private:
    void Reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

namespace detail {
template <typename T>
Task<T> TaskPromise<T>::get_return_object() noexcept {
    return Task<T>(coro::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}
inline Task<void> TaskPromise<void>::get_return_object() noexcept {
    return Task<void>(coro::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}
}  // namespace detail

}  // namespace bg::engine
