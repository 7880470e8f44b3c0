// One I/O context per thread. Connections are spread over them round-robin, so each
// connection's handlers run on one thread without a shared scheduler queue; a context's
// own thread is its only runner, which serialises a connection's steps like a strand.
#pragma once

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

#include <atomic>
#include <memory>
#include <vector>

namespace bg::server {

class IoPool {
public:
    explicit IoPool(int threads);

    // The context of the listener, signals and timers.
    boost::asio::io_context& Main() { return *contexts_.front(); }
    boost::asio::io_context& Next();
    std::vector<boost::asio::io_context*> Contexts() const;
    // Runs every context, one on the calling thread; returns when all have stopped.
    void Run();
    void Stop();

private:
    using Guard = boost::asio::executor_work_guard<boost::asio::io_context::executor_type>;

    std::vector<std::unique_ptr<boost::asio::io_context>> contexts_;
    std::vector<Guard> guards_;
    std::atomic<std::size_t> next_{0};
};

}  // namespace bg::server
