// The live side of the relay: which connection holds which seat of which match (relay
// group), forwarding of frames, the connect/absent/disconnect notices, the seats held for
// devices that lost their connection, and the dealing of each match's dice. What must
// outlive this process is in the store (allocations, seats with their secrets' hashes, the
// dice seed, the deal count, the revealed flag, which relay process serves the match); the
// hub holds this process's connections and what it keeps for absent seats.
//
// Arriving is two steps: CheckBind()/CheckResume() ask the store and may block, so they run
// off the I/O threads; Join()/Rejoin() then seat the connection without the store.
// Forwarding never allocates and never calls the store: the payload goes straight into
// the destination's queue (RelayPeer::Deliver) while the group lock is held. Dealing calls
// the store once a deal, one call at a time per group, so deals go out in number order.
//
// A seat whose connection goes without the device's own close (1000) is held for (when its
// device can resume: it bound with the relay protocol version kResumableVersion or later)
// kSeatGraceMs: the others hear ABSENT, at most kHeldFrames / kHeldBytes of DATA sent to
// it are kept (later ones are dropped: their senders keep what was not acknowledged and
// send it again), and the device may take the seat back with RESUME on any relay process
// of the cluster. When the grace runs out the seat is given up as if its device had left.
//
// Locking: the hub's mutex guards the map of groups, each group's mutex its seats; the hub
// lock is taken before a group lock, never the other way.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "protocol/RelayFrame.h"
#include "server/core/Clock.h"
#include "server/core/RateLimiter.h"
#include "server/relay/DiceDealer.h"
#include "server/relay/RelayPeer.h"
#include "server/relay/SeatTable.h"
#include "server/store/Store.h"

namespace bg::server {

class RelayHub {
public:
    static constexpr std::uint32_t kHostId = 0;
    static constexpr std::int64_t kSeatGraceMs = 60000;
    static constexpr std::size_t kHeldFrames = 128;
    static constexpr std::size_t kHeldBytes = 16 * 1024;
    // The groups this process serves are vouched for in the store this often; a group not
    // vouched for within the grace and two of these is released (its process is gone).
    static constexpr std::int64_t kVouchIntervalMs = 5000;

    struct Group;
    struct Binding {
        std::shared_ptr<Group> group;
        std::uint32_t clientId = 0;
        std::string allocationId;
        const RelayPeer* peer = nullptr;
        bool IsHost() const { return clientId == kHostId; }
    };

    // What a BIND or RESUME check found: where the connection is to be seated, or the close
    // code, or the relay process to go to (MOVE).
    struct Arrival {
        std::optional<Allocation> allocation;
        SeatClaim claim;
        std::string secret;  // BIND only: the seat secret, for the device alone
        bool resume = false;
        bool resumable = false;       // the device can take its seat back (its protocol version)
        std::uint32_t dealsSeen = 0;  // RESUME: deals the device has, so the rest are sent
        std::uint16_t closeCode = 0;
        std::string reason;
        std::string moveTo;  // "ipv4:port" of the relay process serving the match
    };

    // How a seated connection went: its device closed it (1000, the seat is given up), or
    // it was lost (the seat is held for the grace).
    enum class Departure { Left, Lost };

    // `self`: this relay process's endpoint ("ipv4:port"); `offload` runs store calls off
    // the I/O threads (empty = inline).
    RelayHub(Store& store, const Clock& clock, std::string self,
             std::function<void(std::function<void()>)> offload = {},
             double resumeFailuresPerMinute = 30)
        : store_(store),
          clock_(clock),
          self_(std::move(self)),
          offload_(std::move(offload)),
          resumeFailures_(resumeFailuresPerMinute) {}

    // Counts a connection for capacity and the stop; false when the relay is full.
    bool Register(std::size_t maxConnections);
    void Unregister();
    std::int64_t ConnectionCount() const { return connections_.load(); }

    // Check a BIND or RESUME payload signed over `nonce`; `address` is the client's, for the
    // limit on refused resumes. Call the store.
    Arrival CheckBind(std::string_view payload, std::string_view nonce);
    Arrival CheckResume(std::string_view payload, std::string_view nonce,
                        const std::string& address);

    // What a seated connection is told first, after BOUND or before RESUMED: the others'
    // states, and for a resume the deals (and the seed) it has not seen.
    struct Seated {
        Binding binding;
        std::string commitment;
        std::vector<protocol::Deal> deals;
        std::vector<std::uint32_t> dealAskers;
        std::optional<std::string> seed;  // revealed
        std::vector<std::uint32_t> connected;
        std::vector<std::pair<std::uint32_t, std::int64_t>> absent;  // id, grace left (ms)
        std::vector<std::pair<std::uint32_t, std::string>> held;     // source, DATA payload
    };
    // Seats a checked arrival (both use Arrival::claim): the others hear CONNECTED.
    // nullopt when the group went meanwhile.
    std::optional<Seated> Seat(const Arrival& arrival, const std::shared_ptr<RelayPeer>& peer);

    // Sends DATA from the binding's connection to `destination`; false when not there.
    bool Forward(const Binding& binding, std::uint32_t destination, std::string_view payload);
    // Deals a throw (or reveals the seed) asked for by the binding's connection: the same
    // DEAL (REVEAL), naming the asker, goes to every connection of its group. `done` runs
    // once it has been queued for them (false: the store could not deal).
    void Deal(const Binding& binding, bool reveal, std::function<void(bool dealt)> done);
    // Derives each new group's seed from `seed` and the group's number in this process
    // instead of the CSPRNG, so that tests can replay the dice (--test-deal-seed).
    void SeedDealsForTests(std::string seed) { testDealSeed_ = std::move(seed); }

    // The binding's connection has gone.
    void Leave(const Binding& binding, Departure how);
    // Releases an allocation whose connection went before it was seated.
    void ReleaseLater(const std::string& allocationId);
    // Host allocations the store released: closes what is left of their groups here.
    void ReleaseHosts(const std::vector<std::string>& hostAllocationIds);

    // Per sweep (off the I/O threads): gives up seats whose grace ran out, vouches for the
    // groups served here, retries releases the store could not take.
    void Sweep(std::int64_t nowMs);

    // The stop: every device is told to resume on `choose(hostAllocationId)` (empty: no
    // other relay) and closed with 1001; connections seated from now on are moved at once.
    void Drain(std::function<std::string(const std::string&)> choose);
    bool Draining() const { return draining_.load(); }
    // Where a device of the group just seated during the drain goes.
    std::string DrainTarget(const std::string& hostAllocationId) const;

private:
    struct HeldSeat;
    std::string NewDealSeed();
    // Whether the relay process at `endpoint` serves now (alive, not draining); true when
    // the store cannot say, so that a match is never taken from a process that has it.
    bool Serving(const std::string& endpoint);
    std::shared_ptr<Group> GroupFor(const RelayGroup& stored);
    std::shared_ptr<Group> FindGroup(const std::string& hostAllocationId);
    static void DeliverToAllLocked(Group& group, protocol::FrameType type, std::uint32_t peer,
                                   std::string_view payload);
    // Brings the group up to the deals the store has made (some by another process).
    static void CatchUpLocked(Group& group, const std::string& askers);
    void RunDealing(const std::shared_ptr<Group>& group);
    // Gives a seat up (left, or its grace ran out): the others hear DISCONNECTED; a host
    // takes its group with it. Answers the allocation to release. Group lock held.
    static std::string GiveUpLocked(Group& group, std::uint32_t clientId);
    // Sends every device of the group to `target` (MOVE, when there is one) and closes
    // them with 1001; the group is done here. Group lock held.
    static void HandOffLocked(Group& group, const std::string& target, const std::string& reason);
    void Forget(const std::shared_ptr<Group>& group);
    // Hands the group on when the store says another process serves it now.
    void FollowMovedGroup(const std::shared_ptr<Group>& group);
    // The sweep's two duties, see Sweep().
    void EndGraces(std::int64_t nowMs);
    void Vouch(std::int64_t nowMs);
    void RetryReleases();
    // Releases an allocation in the store, or keeps it for a later sweep; false then.
    bool Release(const std::string& allocationId);

    Store& store_;
    const Clock& clock_;
    const std::string self_;
    std::function<void(std::function<void()>)> offload_;
    RateLimiter resumeFailures_;  // refused resumes by client address
    std::atomic<std::int64_t> connections_{0};
    std::atomic<bool> draining_{false};
    mutable std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<Group>> groups_;  // by host allocation id
    std::function<std::string(const std::string&)> drainTarget_;      // under mutex_
    // Absent seats by the end of their grace: (ms, host allocation id, client id). Its lock
    // is taken last, after any other.
    std::mutex graceMutex_;
    std::set<std::tuple<std::int64_t, std::string, std::uint32_t>> graceEnds_;
    std::int64_t lastVouchMs_ = 0;  // the sweep's own
    std::mutex releaseMutex_;
    std::set<std::string> unreleased_;  // allocation ids the store has not released yet
    std::string testDealSeed_;          // empty: seeds come from the CSPRNG
    std::atomic<std::uint64_t> groupsMade_{0};
};

// One seat as this process holds it: the connection in it, or while it is absent the end
// of its grace and the DATA kept for it.
struct RelayHub::HeldSeat {
    std::string allocationId;
    bool resumable = true;            // false: a device that cannot resume; not held
    std::shared_ptr<RelayPeer> peer;  // null while absent
    std::int64_t graceEndsMs = 0;
    std::vector<std::pair<std::uint32_t, std::string>> held;  // source, DATA payload
    std::size_t heldBytes = 0;
};

struct RelayHub::Group {
    explicit Group(const RelayGroup& stored)
        : hostAllocationId(stored.hostAllocationId),
          dealer(stored.seed),
          askers(stored.askers),
          revealed(stored.revealed) {}

    std::uint32_t Dealt() const { return static_cast<std::uint32_t>(askers.size() / 4); }
    std::uint32_t AskerOf(std::uint32_t number) const {
        return protocol::ReadUint32(std::string_view(askers).substr(4 * (number - 1), 4));
    }

    std::mutex mutex;
    const std::string hostAllocationId;
    const DiceDealer dealer;
    std::string askers;  // of the deals sent out here, as in RelayGroup
    bool revealed = false;
    SeatTable<HeldSeat> seats;
    bool gone = false;  // disbanded or handed to another process: nothing more happens here
    // Dealing: one store call at a time, in the order asked.
    struct DealingRequest {
        std::uint32_t askerId;
        bool reveal;
        std::function<void(bool)> done;
    };
    std::deque<DealingRequest> dealing;
};

}  // namespace bg::server
