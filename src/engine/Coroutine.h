// Picks the coroutine support library: <coroutine> where the toolchain has it, otherwise
// <experimental/coroutine> (clang 14 with libc++ 13, as in Debian's Emscripten). Engine code
// names everything through `bg::engine::coro`.
#pragma once

#if __has_include(<coroutine>) && defined(__cpp_impl_coroutine)
#include <coroutine>
namespace bg::engine::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace bg::engine::coro
#else
#include <experimental/coroutine>
#if defined(__clang__)
// clang 14 warns on every coroutine that the experimental library will go away in 15.
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#endif
namespace bg::engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace bg::engine::coro
#endif
