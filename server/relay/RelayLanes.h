// The relay connections of each I/O thread ("lane"). A lane's connections are ticked
// (pings, liveness) and closed on its own thread, so no relay timer crosses threads; and
// every connection of one allocation settles on the same lane (chosen by the host's
// allocation id), so forwarding within a match never leaves its thread.
#pragma once

#include <boost/asio/io_context.hpp>

#include <atomic>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "server/app/IoPool.h"

namespace bg::server {

class RelayLanes {
public:
    // One connection on a lane. Both calls run on the lane's thread.
    class Member {
    public:
        virtual ~Member() = default;
        virtual void Tick(std::int64_t nowMs) = 0;
        virtual void Shut(std::uint16_t code, const std::string& reason) = 0;
    };

    explicit RelayLanes(IoPool& pool);

    // The context every connection of the host allocation `hostAllocationId` lives on.
    boost::asio::io_context& LaneFor(const std::string& hostAllocationId);
    // Joins or leaves the lane of `context`; called on that context's thread.
    void Add(boost::asio::io_context& context, Member* member);
    void Remove(boost::asio::io_context& context, Member* member);

    // Ticks every connection at `nowMs`, each on its own thread (returns at once).
    void TickAll(std::int64_t nowMs);
    // Closes every connection, now and any that settles later.
    void ShutAll(std::uint16_t code, const std::string& reason);
    bool ShuttingDown() const { return shuttingDown_.load(); }

private:
    struct Lane {
        boost::asio::io_context* context;
        std::unordered_set<Member*> members;  // touched on the lane's thread only
    };
    Lane& LaneOf(boost::asio::io_context& context);

    std::vector<Lane> lanes_;
    std::atomic<bool> shuttingDown_{false};
};

}  // namespace bg::server
