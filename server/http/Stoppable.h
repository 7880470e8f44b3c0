// A connection that the server can ask to stop during a graceful shutdown, or to go when
// it is idle and descriptors run out.
#pragma once

namespace bg::server {

class Stoppable {
public:
    virtual ~Stoppable() = default;
    // Thread-safe: finishes the answer in flight, then closes.
    virtual void Stop() = 0;
    // Thread-safe: closes at once when no request is being read or answered.
    virtual void CloseIfIdle() = 0;
};

}  // namespace bg::server
