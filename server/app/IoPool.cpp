/*
 * Creates the I/O contexts, hands them out in turn and runs each on its own thread until Stop.
 */
#include "server/app/IoPool.h"

#include <thread>

namespace bg::server {

IoPool::IoPool(int threads) {
    for (int i = 0; i < threads; ++i) {
        // The hint 1 tells Asio that a single thread will run this context.
        contexts_.push_back(std::make_unique<boost::asio::io_context>(1));
        // Keeps run() from returning while a context is idle.
        guards_.emplace_back(contexts_.back()->get_executor());
    }
}

boost::asio::io_context& IoPool::Next() {
    // Only the count matters, so relaxed order is enough; three contexts give 0, 1, 2, 0.
    return *contexts_[next_.fetch_add(1, std::memory_order_relaxed) % contexts_.size()];
}

std::vector<boost::asio::io_context*> IoPool::Contexts() const {
    std::vector<boost::asio::io_context*> all;
    for (const auto& context : contexts_) {
        all.push_back(context.get());
    }
    return all;
}

void IoPool::Run() {
    std::vector<std::thread> threads;
    // Starts at 1: the calling thread runs context 0 below.
    for (std::size_t i = 1; i < contexts_.size(); ++i) {
        threads.emplace_back([this, i] { contexts_[i]->run(); });
    }
    contexts_.front()->run();
    for (auto& thread : threads) {
        thread.join();
    }
}

void IoPool::Stop() {
    for (auto& context : contexts_) {
        context->stop();
    }
}

}  // namespace bg::server
