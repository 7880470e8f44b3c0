// A connection that the server can ask to stop during a graceful shutdown.
#pragma once

namespace bg::server {

class Stoppable {
public:
    virtual ~Stoppable() = default;
    // Thread-safe: finishes the answer in flight, then closes.
    virtual void Stop() = 0;
};

}  // namespace bg::server
