/*
 * Spreads relay connections over the pool's I/O threads by keeping one member set per io_context.
 * TickAll and ShutAll post a sweep to each context instead of touching the sets themselves, and
 * Add and Remove belong on that same thread, so the sets need no lock.
 */
#include "server/relay/RelayLanes.h"

#include <boost/asio/post.hpp>

#include <functional>

namespace bg::server {

namespace net = boost::asio;

RelayLanes::RelayLanes(IoPool& pool) {
    for (net::io_context* context : pool.Contexts()) {
        lanes_.push_back({context, {}});
    }
}

net::io_context& RelayLanes::LaneFor(const std::string& hostAllocationId) {
    // Equal ids give equal lanes: with 4 lanes, a hash of 10 picks lane 2. The pool needs at least
    // one context.
    return *lanes_[std::hash<std::string>{}(hostAllocationId) % lanes_.size()].context;
}

RelayLanes::Lane& RelayLanes::LaneOf(net::io_context& context) {
    for (Lane& lane : lanes_) {
        if (lane.context == &context) {
            return lane;
        }
    }
    return lanes_.front();  // every context of the pool has a lane
}

void RelayLanes::Add(net::io_context& context, Member* member) {
    LaneOf(context).members.insert(member);
}

void RelayLanes::Remove(net::io_context& context, Member* member) {
    LaneOf(context).members.erase(member);
}

void RelayLanes::TickAll(std::int64_t nowMs) {
    for (Lane& lane : lanes_) {
        // The sweep keeps a reference into lanes_, which stays valid because only the constructor
        // adds lanes.
        net::post(*lane.context, [&lane, nowMs] {
            // A tick may close a connection, which leaves the lane: tick a copy.
            const std::vector<Member*> members(lane.members.begin(), lane.members.end());
            for (Member* member : members) {
                if (lane.members.contains(member)) {
                    member->Tick(nowMs);
                }
            }
        });
    }
}

void RelayLanes::ShutAll(std::uint16_t code, const std::string& reason) {
    // Set before the sweeps are posted, so a connection joining after its lane's sweep can still
    // see the flag.
    shuttingDown_.store(true);
    for (Lane& lane : lanes_) {
        net::post(*lane.context, [&lane, code, reason] {
            const std::vector<Member*> members(lane.members.begin(), lane.members.end());
            for (Member* member : members) {
                if (lane.members.contains(member)) {
                    member->Shut(code, reason);
                }
            }
        });
    }
}

}  // namespace bg::server
