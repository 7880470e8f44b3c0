// One relay connection as the hub sees it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "protocol/RelayFrame.h"

namespace bg::server {

class RelayPeer {
public:
    virtual ~RelayPeer() = default;
    // Queues a frame for this connection's client, in call order. The hub calls it under a
    // group lock, from this connection's thread or another one; it must not call back into
    // the hub.
    virtual void Deliver(protocol::FrameType type, std::uint32_t peer,
                         std::string_view payload) = 0;
    // Sends what is queued, then a close frame with `code` and `reason`; carried out
    // after the call returns, never inside it.
    virtual void Close(std::uint16_t code, std::string reason) = 0;
};

}  // namespace bg::server
