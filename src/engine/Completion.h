// The bridge from a callback-style backend to a waiting task. The backend keeps a
// Completion (copyable, e.g. inside an I/O handler) and calls Succeed or Fail on the main
// thread, typically from a frame poller; the task does `co_await completion.Wait()`, which
// resumes right inside that call. The first Succeed/Fail wins. When the last copy held by
// the backend is dropped without either, the waiter fails with "operation abandoned".
//
//   Task<std::string> Fetch() {
//       Completion<std::string> done;
//       auto result = done.Wait();
//       backend.Start([done = std::move(done)](std::string body) mutable {
//           done.Succeed(std::move(body));
//       });
//       co_return co_await std::move(result);
//   }
#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/Coroutine.h"
#include "engine/Scheduler.h"
#include "engine/ServiceError.h"
#include "engine/TaskContext.h"

namespace bg::engine {

namespace detail {

struct NoValue {};

template <typename T>
struct CompletionState {
    using Stored = std::conditional_t<std::is_void_v<T>, NoValue, T>;
    std::optional<Stored> value;
    std::exception_ptr failure;
    coro::coroutine_handle<> waiter;
    TaskContext context;

    bool Done() const { return value.has_value() || failure != nullptr; }
    void Finish() {
        if (waiter) {
            auto handle = std::exchange(waiter, {});
            if (context.scheduler != nullptr) {
                context.scheduler->ResumeChain(context, handle);
            } else {
                handle.resume();
            }
        }
    }
};

// Fails the state when the last backend copy goes away unfinished.
template <typename T>
struct CompletionToken {
    std::shared_ptr<CompletionState<T>> state = std::make_shared<CompletionState<T>>();
    CompletionToken() = default;
    CompletionToken(const CompletionToken&) = delete;
    CompletionToken& operator=(const CompletionToken&) = delete;
    ~CompletionToken() {
        if (!state->Done()) {
            state->failure = std::make_exception_ptr(ServiceError("operation abandoned"));
            state->Finish();
        }
    }
};

}  // namespace detail

template <typename T>
class CompletionAwaiter {
public:
    explicit CompletionAwaiter(std::shared_ptr<detail::CompletionState<T>> state)
        : state_(std::move(state)) {}
    CompletionAwaiter(CompletionAwaiter&&) noexcept = default;
    CompletionAwaiter& operator=(CompletionAwaiter&&) noexcept = default;
    ~CompletionAwaiter() {
        if (state_ && state_->waiter) {
            state_->waiter = {};  // the waiting chain was stopped
        }
    }

    bool await_ready() const noexcept { return state_->Done(); }
    template <typename Promise>
    void await_suspend(coro::coroutine_handle<Promise> handle) noexcept {
        state_->waiter = handle;
        state_->context = handle.promise().context;
    }
    T await_resume() {
        if (state_->failure) {
            std::rethrow_exception(state_->failure);
        }
        if constexpr (!std::is_void_v<T>) {
            return std::move(*state_->value);
        }
    }

private:
    std::shared_ptr<detail::CompletionState<T>> state_;
};

template <typename T = void>
class Completion {
public:
    Completion() : token_(std::make_shared<detail::CompletionToken<T>>()) {}

    // The awaitable for the waiting task; take it before handing the Completion away.
    CompletionAwaiter<T> Wait() const { return CompletionAwaiter<T>(token_->state); }
    bool Done() const { return token_->state->Done(); }

    template <typename U = T>
    requires(!std::is_void_v<U>) void Succeed(U value) {
        auto& state = *token_->state;
        if (!state.Done()) {
            state.value.emplace(std::move(value));
            state.Finish();
        }
    }
    template <typename U = T>
    requires std::is_void_v<U>
    void Succeed() {
        auto& state = *token_->state;
        if (!state.Done()) {
            state.value.emplace();
            state.Finish();
        }
    }
    void Fail(const std::string& message) { Fail(std::make_exception_ptr(ServiceError(message))); }
    void Fail(std::exception_ptr failure) {
        auto& state = *token_->state;
        if (!state.Done()) {
            state.failure = std::move(failure);
            state.Finish();
        }
    }

private:
    std::shared_ptr<detail::CompletionToken<T>> token_;
};

}  // namespace bg::engine
