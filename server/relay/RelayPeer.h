// One relay connection as the hub sees it. Every operation may be called from any
// thread; the connection carries it out on its own strand, in call order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace bg::server {

class RelayPeer {
public:
    virtual ~RelayPeer() = default;
    // Queues an encoded frame for sending.
    virtual void Deliver(std::shared_ptr<const std::string> frame) = 0;
    // Sends what is queued, then a close frame with `code` and `reason`.
    virtual void Close(std::uint16_t code, std::string reason) = 0;
    // Liveness: pings when due, closes when silent or unbound for too long.
    virtual void Tick(std::int64_t nowMs) = 0;
};

}  // namespace bg::server
