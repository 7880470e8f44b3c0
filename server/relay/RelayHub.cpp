/*
 * Seats devices in relay groups, passes frames between them, and carries a match across lost
 * connections and changes of process. CheckBind and CheckResume consult the store and return an
 * Arrival; Seat turns an accepted one into the Binding that Forward, Deal and Leave work with. The
 * store decides seats, homes and deal numbers, and the groups in memory follow it. mutex_ guards
 * the group map and each group's mutex its seats and deals; where both are held, mutex_ comes
 * first, and store calls are made with neither held. Once a group is gone, it takes no more work.
 */
#include "server/relay/RelayHub.h"

#include <algorithm>
#include <iterator>

#include "server/core/Crypto.h"
#include "server/core/Log.h"
#include "server/relay/AllocationService.h"
#include "server/relay/RelayCloseCodes.h"

namespace bg::server {

namespace {

using protocol::FrameType;
using protocol::RelayFrame;
namespace close = relay_close;

// These two mean the store gave no answer, as opposed to a final one such as Full. Callers then
// ask the device to retry instead of refusing it for good.
bool StoreTrouble(StoreError error) {
    return error == StoreError::Unavailable || error == StoreError::Refused;
}

RelayHub::Arrival Refused(std::uint16_t code, std::string reason) {
    RelayHub::Arrival arrival;
    arrival.closeCode = code;
    arrival.reason = std::move(reason);
    return arrival;
}

RelayHub::Arrival TryLater() {
    return Refused(close::kTryAgainLater, "try again later");
}

// The parts of a BIND payload (also the start of a RESUME).
struct BindParts {
    // All three are views into the payload, valid only as long as its bytes are.
    std::string_view idBytes;
    std::string_view connectionData;
    std::string_view mac;
};

// The payload must reach at least to the start of the MAC: substr throws when its start lies past
// the end.
BindParts SplitBind(std::string_view payload) {
    return {payload.substr(0, RelayFrame::kIdBytes),
            payload.substr(RelayFrame::kIdBytes, RelayFrame::kConnectionDataBytes),
            payload.substr(RelayFrame::kIdBytes + RelayFrame::kConnectionDataBytes,
                           RelayFrame::kMacBytes)};
}

// The MAC covers the nonce, so a payload signed for another nonce fails here. Both comparisons
// take constant time, so timing does not show how many bytes matched.
bool SignedWithKey(const Allocation& allocation, const BindParts& parts, std::string_view nonce) {
    return crypto::ConstantTimeEqual(parts.connectionData, allocation.connectionData) &&
           crypto::ConstantTimeEqual(
               parts.mac,
               crypto::HmacSha256(allocation.key, protocol::BindMessage(nonce, parts.idBytes,
                                                                        parts.connectionData)));
}

// Clients hear only of the host; the host hears of every client.
bool Sees(std::uint32_t listener, std::uint32_t subject) {
    // The test is symmetric: between the host and a client it holds both ways, between two clients
    // neither way. Seat relies on this.
    return listener == RelayHub::kHostId || subject == RelayHub::kHostId;
}

}  // namespace

// Counts a connection in if there is room; each true must be matched by one Unregister. A failed
// exchange reloads `now`, so the limit is tested again: with limit 2 and count 1, of two threads
// arriving together one gets in and the other then reads 2 and is refused.
bool RelayHub::Register(std::size_t maxConnections) {
    const auto limit = static_cast<std::int64_t>(maxConnections);
    std::int64_t now = connections_.load();
    do {
        if (now >= limit) {
            return false;
        }
    } while (!connections_.compare_exchange_weak(now, now + 1));
    return true;
}

void RelayHub::Unregister() {
    connections_.fetch_sub(1);
}

// With a test seed the result is repeatable but differs from call to call, because the counter
// steps on each call, not only when a group is made.
std::string RelayHub::NewDealSeed() {
    if (testDealSeed_.empty()) {
        return crypto::RandomBytes(protocol::kSeedBytes);
    }
    return crypto::Sha256(testDealSeed_ + ":" + std::to_string(groupsMade_++));
}

// A store that cannot answer counts as "still serving", so an outage never makes this process take
// over a match whose home may be alive.
bool RelayHub::Serving(const std::string& endpoint) {
    const auto live = store_.LiveRelays(clock_.NowMs() - AllocationService::kRelayAliveMs);
    return !live.Ok() ||
           std::find(live.Value().begin(), live.Value().end(), endpoint) != live.Value().end();
}

// ---- arriving

RelayHub::Arrival RelayHub::CheckBind(std::string_view payload, std::string_view nonce) {
    const std::int64_t now = clock_.NowMs();
    // The checks run from cheap to binding: find the allocation, verify age and signature, and
    // only then claim the seat in the store. Nothing is put in memory until Seat.
    const BindParts parts = SplitBind(payload);
    auto found = store_.FindAllocation(std::string(parts.idBytes));
    if (StoreTrouble(found.Error())) {
        return TryLater();
    }
    // One refusal for every cause, so a prober learns nothing about which part was wrong.
    if (!found.Ok() || now - found.Value().createdMs >= AllocationService::kBindWithinMs ||
        !SignedWithKey(found.Value(), parts, nonce)) {
        // The age limit is exclusive: a bind 59999 ms after creation passes, one at 60000 ms does
        // not.
        return Refused(close::kBindRefused, "bind refused");
    }
    Arrival arrival;
    arrival.allocation = found.Value();
    // A version byte after the signed part marks a device that can resume; a payload without it
    // gives a seat that is lost with its connection. The cast matters because char may be signed,
    // which would turn 0x80 and above negative.
    arrival.resumable = payload.size() > RelayFrame::kBindPayloadBytes &&
                        static_cast<std::uint8_t>(payload[RelayFrame::kBindPayloadBytes]) >=
                            RelayFrame::kResumableVersion;
    // The store gets only the hash of this secret; the secret itself travels in the Arrival.
    // CheckResume later hashes what the device presents and compares.
    arrival.secret = crypto::RandomBytes(RelayFrame::kSeatSecretBytes);
    // A seed goes along with every bind. Seat builds the group from the record the store returns,
    // not from this local value.
    const std::string seed = NewDealSeed();
    const auto bind = [&](const std::string& takeOverFrom) {
        return store_.BindSeat(arrival.allocation->id, crypto::Sha256(arrival.secret), seed, self_,
                               takeOverFrom, now);
    };
    // The first attempt names no process to take over from. Only if the group lives on a process
    // that has fallen silent is the bind repeated, naming that home.
    auto claimed = bind("");
    if (claimed.Ok() && claimed.Value().moved && !Serving(claimed.Value().group.home)) {
        claimed = bind(claimed.Value().group.home);  // its process is gone: this one takes it
    }
    switch (claimed.Error()) {
        case StoreError::None:
            break;
        case StoreError::AlreadyBound:
            // A connection holds it or held it: whether or not its group has room, this one
            // is second (a device that lost its connection takes its seat back with RESUME).
            return Refused(close::kAlreadyBound, "already bound");
        case StoreError::Full:
            return Refused(close::kAllocationFull, "allocation full");
        case StoreError::MatchOver:
            return Refused(close::kMatchOver, "match over");
        case StoreError::Unavailable:
        case StoreError::Refused:
            return TryLater();
        // Any other error gets the same answer as a bad signature, so it gives nothing away.
        default:
            return Refused(close::kBindRefused, "bind refused");
    }
    // Still moved after the possible second attempt: the device is sent to that home, and the
    // claim stays empty because no seat is taken here.
    if (claimed.Value().moved) {
        arrival.moveTo = claimed.Value().group.home;
        return arrival;
    }
    arrival.claim = std::move(claimed.Value());
    return arrival;
}

RelayHub::Arrival RelayHub::CheckResume(std::string_view payload, std::string_view nonce,
                                        const std::string& address) {
    const std::int64_t now = clock_.NowMs();
    // Only looks at the budget; the refuse helper below is what spends it. Successful resumes and
    // store outages therefore cost an address nothing.
    if (resumeFailures_.Exhausted(address, now)) {
        return Refused(close::kTooManyRequests, "too many resume attempts");
    }
    const auto refuse = [&](std::uint16_t code, std::string reason) {
        resumeFailures_.Take(address, now);
        return Refused(code, std::move(reason));
    };
    const BindParts parts = SplitBind(payload);
    // After the signed part come the seat secret and then a 32-bit count of the deals the device
    // already has. The payload must be long enough for both.
    const auto secret = payload.substr(RelayFrame::kBindPayloadBytes, RelayFrame::kSeatSecretBytes);
    const auto dealsSeen = protocol::ReadUint32(
        payload.substr(RelayFrame::kBindPayloadBytes + RelayFrame::kSeatSecretBytes));
    auto found = store_.FindAllocation(std::string(parts.idBytes));
    if (StoreTrouble(found.Error())) {
        return TryLater();
    }
    // Unlike CheckBind there is no age test: kBindWithinMs limits the first bind, not a later
    // return to the seat.
    if (!found.Ok() || !SignedWithKey(found.Value(), parts, nonce)) {
        return refuse(close::kSeatGone, "seat gone");
    }
    const Allocation& allocation = found.Value();
    // A host and its clients lead to the same group, because it is stored under the host's
    // allocation id.
    auto group = store_.GetRelayGroup(allocation.HostAllocationId());
    if (StoreTrouble(group.Error())) {
        return TryLater();
    }
    const RelaySeat* seat = group.Ok() ? group.Value().SeatOf(allocation.id) : nullptr;
    if (seat == nullptr) {
        return refuse(close::kSeatGone, "seat gone");
    }
    if (!crypto::ConstantTimeEqual(crypto::Sha256(secret), seat->secretHash)) {
        return refuse(close::kSeatRefused, "seat refused");
    }
    Arrival arrival;
    arrival.allocation = allocation;
    arrival.resume = true;
    arrival.resumable = true;
    arrival.dealsSeen = dealsSeen;
    // The seat must be copied before the next line moves the group, since `seat` points into that
    // group.
    arrival.claim.seat = *seat;
    arrival.claim.group = std::move(group.Value());
    const std::string home = arrival.claim.group.home;
    if (home == self_) {
        return arrival;
    }
    if (Serving(home)) {
        arrival.moveTo = home;
        return arrival;
    }
    // Its process is gone or draining: this one carries the match on.
    auto taken = store_.TakeOverGroup(allocation.HostAllocationId(), home, self_, now);
    if (StoreTrouble(taken.Error())) {
        return TryLater();
    }
    if (!taken.Ok()) {
        // Uses Refused, not refuse: the device has proved its key and secret, and the group went
        // away in between, so its address is not charged.
        return Refused(close::kSeatGone, "seat gone");
    }
    if (taken.Value().home != self_) {
        arrival.moveTo = taken.Value().home;  // another process took it first
        return arrival;
    }
    arrival.claim.group = std::move(taken.Value());
    return arrival;
}

// Creating the entry under mutex_ gives all devices of a match the same Group. An existing one is
// returned as it is, even if `stored` is newer; Seat brings its deals up to date.
std::shared_ptr<RelayHub::Group> RelayHub::GroupFor(const RelayGroup& stored) {
    std::lock_guard lock(mutex_);
    auto& group = groups_[stored.hostAllocationId];
    if (!group) {
        group = std::make_shared<Group>(stored);
    }
    return group;
}

std::shared_ptr<RelayHub::Group> RelayHub::FindGroup(const std::string& hostAllocationId) {
    std::lock_guard lock(mutex_);
    const auto it = groups_.find(hostAllocationId);
    return it == groups_.end() ? nullptr : it->second;
}

std::optional<RelayHub::Seated> RelayHub::Seat(const Arrival& arrival,
                                               const std::shared_ptr<RelayPeer>& peer) {
    const RelayGroup& stored = arrival.claim.group;
    const std::uint32_t id = arrival.claim.seat.clientId;
    const std::int64_t now = clock_.NowMs();
    const auto group = GroupFor(stored);
    std::lock_guard lock(group->mutex);
    // GroupFor has released mutex_ by now, so a drain or a host's departure can have ended the
    // group in between. The caller gets nullopt and no seat.
    if (group->gone) {
        return std::nullopt;
    }
    // Done before the new peer is put in its seat: devices already here get the missed deals as
    // frames, while a resuming one gets them once, through seated.deals.
    CatchUpLocked(*group, stored.askers);
    // Seats this process has not held yet (their device was on another one): absent until
    // they come back, for the grace.
    for (const RelaySeat& other : stored.seats) {
        if (other.clientId != id && !group->seats.contains(other.clientId)) {
            HeldSeat& held = group->seats[other.clientId];
            held.allocationId = other.allocationId;
            held.graceEndsMs = now + kSeatGraceMs;
            std::lock_guard graceLock(graceMutex_);
            // The entry repeats the end time kept in the seat; EndGraces acts only if the two
            // still agree.
            graceEnds_.emplace(held.graceEndsMs, group->hostAllocationId, other.clientId);
        }
    }
    HeldSeat& mine = group->seats[id];
    if (mine.peer) {
        // An older connection still holds the seat (its loss not noticed yet): this one wins.
        mine.peer->Close(close::kReplaced, "seat taken back");
    }
    Seated seated;
    seated.binding = {group, id, arrival.claim.seat.allocationId, peer.get()};
    seated.commitment = group->dealer.Commitment();
    if (arrival.resume) {
        // Replays what the device missed: with 3 deals seen and 5 made, it gets deals 4 and 5 with
        // their askers.
        for (std::uint32_t n = arrival.dealsSeen + 1; n <= group->Dealt(); ++n) {
            seated.deals.push_back(group->dealer.Deal(n));
            seated.dealAskers.push_back(group->AskerOf(n));
        }
        if (group->revealed) {
            seated.seed = group->dealer.Seed();
        }
        // Frames held during the absence are handed over in the order they came. A fresh bind
        // skips this, and whatever was held is cleared below.
        seated.held.assign(std::make_move_iterator(mine.held.begin()),
                           std::make_move_iterator(mine.held.end()));
    }
    mine.allocationId = arrival.claim.seat.allocationId;
    mine.resumable = arrival.resumable;
    mine.peer = peer;
    mine.held.clear();
    mine.heldBytes = 0;
    // Zero voids a grace entry still waiting in graceEnds_: its end time no longer matches, so
    // EndGraces skips it.
    mine.graceEndsMs = 0;
    // One Sees test serves both directions: the others learn of this device, and this device
    // learns who is here and who is away.
    for (auto& [otherId, other] : group->seats) {
        if (otherId == id || !Sees(id, otherId)) {
            continue;
        }
        if (other.peer) {
            other.peer->Deliver(FrameType::Connected, id, {});
            seated.connected.push_back(otherId);
        } else {
            // A grace can have run out with the sweep yet to come, so the time left is held at
            // zero.
            seated.absent.emplace_back(otherId, std::max<std::int64_t>(0, other.graceEndsMs - now));
        }
    }
    return seated;
}

// ---- forwarding and dealing

bool RelayHub::Forward(const Binding& binding, std::uint32_t destination,
                       std::string_view payload) {
    // False means there is no such seat or the group is gone. For an absent device the frame is
    // kept while both the frame and the byte limit allow; beyond them it is dropped, and the
    // result is still true.
    Group& group = *binding.group;
    std::lock_guard lock(group.mutex);
    const auto it = group.seats.find(destination);
    if (group.gone || it == group.seats.end()) {
        return false;
    }
    HeldSeat& seat = it->second;
    if (seat.peer) {
        seat.peer->Deliver(FrameType::Data, binding.clientId, payload);
    } else if (seat.held.size() < kHeldFrames && seat.heldBytes + payload.size() <= kHeldBytes) {
        seat.held.emplace_back(binding.clientId, std::string(payload));
        seat.heldBytes += payload.size();
    }
    return true;
}

void RelayHub::DeliverToAllLocked(Group& group, FrameType type, std::uint32_t peer,
                                  std::string_view payload) {
    // The caller holds group.mutex. Absent seats are skipped: a device that resumes gets missed
    // deals and a revealed seed from Seat.
    for (auto& [id, seat] : group.seats) {
        if (seat.peer) {
            seat.peer->Deliver(type, peer, payload);
        }
    }
}

void RelayHub::CatchUpLocked(Group& group, const std::string& askers) {
    // The string holds four bytes per deal, so its length shows who is ahead. Holding 8 bytes and
    // given 16, the group sends deals 3 and 4; an equal or shorter string brings nothing new.
    if (askers.size() <= group.askers.size()) {
        return;
    }
    // Must be read before askers is replaced, or the loop would find nothing to send.
    const std::uint32_t from = group.Dealt() + 1;
    group.askers = askers;
    for (std::uint32_t n = from; n <= group.Dealt(); ++n) {
        DeliverToAllLocked(group, FrameType::Deal, group.AskerOf(n),
                           protocol::DealPayload(group.dealer.Deal(n)));
    }
}

// Queues the request and starts a run only if the queue was empty. A request stays in the queue
// while it is worked on, so a group has one run at a time and its deals go out in order. `done` is
// called once in every case.
void RelayHub::Deal(const Binding& binding, bool reveal, std::function<void(bool)> done) {
    const auto group = binding.group;
    bool queued = false;
    bool start = false;
    {
        std::lock_guard lock(group->mutex);
        if (!group->gone) {
            group->dealing.push_back({binding.clientId, reveal, std::move(done)});
            queued = true;
            start = group->dealing.size() == 1;
        }
    }
    // `done` was moved only if the request was queued, so it is still usable here.
    if (!queued) {
        done(true);  // the group went: there is nothing to deal
    } else if (start) {
        RunDealing(group);
    }
}

void RelayHub::RunDealing(const std::shared_ptr<Group>& group) {
    // The lambda holds the group by shared_ptr, so it outlives a Forget during the run. Each pass
    // handles one request and takes the lock only around memory, not around the store calls.
    auto work = [this, group] {
        for (;;) {
            std::uint32_t asker = 0;
            bool reveal = false;
            bool gone = false;
            {
                // Only this loop pops, so the front read here is still the same request when it is
                // finished below.
                std::lock_guard lock(group->mutex);
                asker = group->dealing.front().askerId;
                reveal = group->dealing.front().reveal;
                gone = group->gone;
            }
            if (gone) {
                // Handed on or over: the devices ask again where they are now.
                std::function<void(bool)> done;
                bool more = false;
                {
                    std::lock_guard lock(group->mutex);
                    done = std::move(group->dealing.front().done);
                    group->dealing.pop_front();
                    more = !group->dealing.empty();
                }
                done(true);
                if (!more) {
                    return;
                }
                continue;
            }
            // False tells the asker that the store was in trouble. A store that answers but grants
            // nothing leaves this true, and no frame is sent.
            bool dealt = true;
            std::uint32_t number = 0;
            std::optional<std::string> storedAskers;  // when another process dealt meanwhile
            if (reveal) {
                const auto revealed = store_.RevealSeed(group->hostAllocationId);
                dealt = !StoreTrouble(revealed.Error());
                reveal = revealed.Ok();
            } else {
                const auto next = store_.NextDeal(group->hostAllocationId, asker);
                dealt = !StoreTrouble(next.Error());
                // Zero stands for no deal: it is never greater than Dealt(), so the delivery below
                // is skipped.
                number = next.Ok() ? next.Value() : 0;
                std::uint32_t known = 0;
                {
                    std::lock_guard lock(group->mutex);
                    known = group->Dealt();
                }
                // A gap means another process dealt in between. With number 5 and 2 known, deals 3
                // and 4 are missing: the first 4 * (5 - 1) = 16 bytes of the stored askers cover
                // deals 1 to 4, and deal 5 is appended below.
                if (number > known + 1) {
                    if (auto fresh = store_.GetRelayGroup(group->hostAllocationId); fresh.Ok()) {
                        storedAskers = fresh.Value().askers.substr(0, 4 * (number - 1));
                    }
                }
            }
            std::function<void(bool)> done;
            bool more = false;
            {
                std::lock_guard lock(group->mutex);
                if (!group->gone && reveal) {
                    // Set under the same lock as the delivery: a device seated earlier gets the
                    // frame, one that resumes later gets the seed from Seat.
                    group->revealed = true;
                    DeliverToAllLocked(*group, FrameType::Reveal, asker, group->dealer.Seed());
                }
                // Tested again because a Seat call may have caught the group up during the store
                // call; this deal has then been sent already.
                if (!group->gone && number > group->Dealt()) {
                    if (storedAskers) {
                        CatchUpLocked(*group, *storedAskers);
                    }
                    group->askers.append(protocol::Uint32Bytes(asker));
                    DeliverToAllLocked(*group, FrameType::Deal, asker,
                                       protocol::DealPayload(group->dealer.Deal(number)));
                }
                done = std::move(group->dealing.front().done);
                group->dealing.pop_front();
                // Decided under the same lock as the pop. A request that arrives after the queue
                // is emptied starts its own run, so looking again after unlocking could leave two
                // runs on one group.
                more = !group->dealing.empty();
            }
            done(dealt);
            if (!more) {
                return;
            }
        }
    };
    // Without an offload function the work, store calls included, runs before Deal returns.
    if (offload_) {
        offload_(std::move(work));
    } else {
        work();
    }
}

// ---- leaving

std::string RelayHub::GiveUpLocked(Group& group, std::uint32_t clientId) {
    Log::Write(LogLevel::Debug, "relay seat given up",
               {{"client", static_cast<std::int64_t>(clientId)}});
    // The host's departure ends the match: clients are told, then closed, and the host's
    // allocation id is returned for release. The host's own connection is not closed here. An
    // unknown client seat returns an empty string, meaning nothing to release.
    if (clientId == kHostId) {
        group.gone = true;
        for (auto& [id, seat] : group.seats) {
            if (id != kHostId && seat.peer) {
                seat.peer->Deliver(FrameType::Disconnected, kHostId, {});
                seat.peer->Close(close::kNormal, "host left");
            }
        }
        group.seats.clear();
        return group.hostAllocationId;
    }
    const auto it = group.seats.find(clientId);
    if (it == group.seats.end()) {
        return {};
    }
    // Copied out first, because erasing the seat destroys the string.
    std::string allocationId = it->second.allocationId;
    group.seats.erase(it);
    if (const auto host = group.seats.find(kHostId);
        host != group.seats.end() && host->second.peer) {
        host->second.peer->Deliver(FrameType::Disconnected, clientId, {});
    }
    return allocationId;
}

void RelayHub::HandOffLocked(Group& group, const std::string& target, const std::string& reason) {
    // The seats stay in place, but Leave returns at once for a gone group, so the closing
    // connections neither start a grace nor release anything.
    group.gone = true;
    for (auto& [id, seat] : group.seats) {
        if (seat.peer) {
            // The target goes out before the close so that the device knows where to resume. With
            // no target known it gets only the close.
            if (!target.empty()) {
                seat.peer->Deliver(FrameType::Move, 0, target);
            }
            seat.peer->Close(close::kGoingAway, reason);
        }
    }
}

void RelayHub::Forget(const std::shared_ptr<Group>& group) {
    std::lock_guard lock(mutex_);
    const auto it = groups_.find(group->hostAllocationId);
    // Compares the pointer too: a new group may already stand under the same id, and that one must
    // stay.
    if (it != groups_.end() && it->second == group) {
        groups_.erase(it);
    }
}

void RelayHub::Leave(const Binding& binding, Departure how) {
    const auto group = binding.group;
    std::string release;
    bool forget = false;
    {
        std::lock_guard lock(group->mutex);
        const auto it = group->seats.find(binding.clientId);
        if (group->gone || it == group->seats.end() || it->second.peer.get() != binding.peer) {
            return;  // handed on, or an older connection whose seat was taken back
        }
        HeldSeat& seat = it->second;
        // No grace is started and nothing is released in the store, so the seat remains there for
        // the next process. The group is dropped with its last connection.
        if (draining_) {
            // This process is going: the device takes its seat back on another one.
            seat.peer.reset();
            forget = std::none_of(group->seats.begin(), group->seats.end(),
                                  [](const auto& entry) { return entry.second.peer != nullptr; });
        } else if (how == Departure::Lost && seat.resumable) {
            // The seat stays without a peer, which makes Forward hold frames for it until the
            // device resumes or the grace ends.
            seat.peer.reset();
            seat.graceEndsMs = clock_.NowMs() + kSeatGraceMs;
            {
                std::lock_guard graceLock(graceMutex_);
                graceEnds_.emplace(seat.graceEndsMs, group->hostAllocationId, binding.clientId);
            }
            const std::string graceLeft = protocol::Uint32Bytes(kSeatGraceMs);
            for (auto& [id, other] : group->seats) {
                if (other.peer && Sees(id, binding.clientId)) {
                    other.peer->Deliver(FrameType::Absent, binding.clientId, graceLeft);
                }
            }
        } else {
            // A deliberate departure, or a loss by a device that cannot resume, frees the seat at
            // once. Only the host's departure makes the group gone.
            release = GiveUpLocked(*group, binding.clientId);
            forget = group->gone;
        }
    }
    // Must wait until the group's mutex is released: Forget takes mutex_, and Vouch locks mutex_
    // before a group's, so the reverse order could deadlock.
    if (forget) {
        Forget(group);
    }
    if (!release.empty()) {
        ReleaseLater(release);
    }
}

void RelayHub::ReleaseLater(const std::string& allocationId) {
    if (offload_) {
        // The id is captured by value, as the caller's string may be gone when the work runs.
        offload_([this, allocationId] { Release(allocationId); });
    } else {
        Release(allocationId);
    }
}

bool RelayHub::Release(const std::string& allocationId) {
    // Only while this process serves the match: one that another process took over is
    // that one's to release.
    const auto released = store_.ReleaseAllocation(allocationId, self_);
    std::lock_guard lock(releaseMutex_);
    // Success includes the store answering that the allocation is not this process's to release;
    // there is nothing to retry then either.
    if (released.Ok()) {
        unreleased_.erase(allocationId);
    } else if (unreleased_.insert(allocationId).second) {
        // Until it is released the allocation would stay bound to a connection that is gone.
        Log::Write(LogLevel::Warn, "relay release deferred",
                   {{"reason", std::string_view(released.Failure().reason)}});
    }
    return released.Ok();
}

void RelayHub::RetryReleases() {
    std::set<std::string> due;
    {
        std::lock_guard lock(releaseMutex_);
        // Works on a copy because Release locks releaseMutex_ itself and changes the set.
        due = unreleased_;
    }
    for (const std::string& id : due) {
        if (!Release(id)) {
            return;  // the store is still away: the next sweep tries again
        }
    }
}

void RelayHub::ReleaseHosts(const std::vector<std::string>& hostAllocationIds) {
    for (const std::string& id : hostAllocationIds) {
        std::shared_ptr<Group> group;
        {
            std::lock_guard lock(mutex_);
            auto it = groups_.find(id);
            if (it == groups_.end()) {
                continue;
            }
            group = it->second;
            // Removed from the map before the group is ended, so a device arriving now cannot find
            // it; a Seat call that already has the pointer sees gone. The store is not touched
            // here.
            groups_.erase(it);
        }
        std::lock_guard lock(group->mutex);
        GiveUpLocked(*group, kHostId);
    }
}

// ---- the sweep and the stop

void RelayHub::Sweep(std::int64_t nowMs) {
    // Allocations left over from earlier failures go first, then the graces that have ended.
    // Vouching has its own, separate interval.
    RetryReleases();
    EndGraces(nowMs);
    if (nowMs - lastVouchMs_ >= kVouchIntervalMs) {
        lastVouchMs_ = nowMs;
        Vouch(nowMs);
    }
}

void RelayHub::EndGraces(std::int64_t nowMs) {
    std::vector<std::tuple<std::int64_t, std::string, std::uint32_t>> due;
    {
        std::lock_guard lock(graceMutex_);
        // The set is ordered by end time, so the loop can stop at the first entry that is not due.
        while (!graceEnds_.empty() && std::get<0>(*graceEnds_.begin()) <= nowMs) {
            due.push_back(*graceEnds_.begin());
            graceEnds_.erase(graceEnds_.begin());
        }
    }
    for (const auto& [endsMs, hostId, clientId] : due) {
        const auto group = FindGroup(hostId);
        if (!group) {
            continue;
        }
        std::string allocationId;
        {
            std::lock_guard lock(group->mutex);
            const auto it = group->seats.find(clientId);
            // Entries are not removed when a device returns, so each is checked against its seat.
            // A device that came back and was lost again has a later end time: the old entry is
            // skipped and the new one still counts.
            if (group->gone || it == group->seats.end() || it->second.peer ||
                it->second.graceEndsMs != endsMs) {
                continue;  // taken back meanwhile
            }
            allocationId = clientId == kHostId ? hostId : it->second.allocationId;
        }
        // The store comes before memory: if it fails, the seat is kept and the device can still
        // resume until a later sweep succeeds.
        const auto released = store_.ReleaseAllocation(allocationId, self_);
        if (!released.Ok()) {
            std::lock_guard lock(graceMutex_);
            graceEnds_.emplace(endsMs, hostId, clientId);  // the store is away: next sweep
            continue;
        }
        // The store answered but released nothing for this process, so the group may have a new
        // home or be over; FollowMovedGroup finds out which.
        if (!released.Value()) {
            FollowMovedGroup(group);
            continue;
        }
        {
            std::lock_guard lock(group->mutex);
            GiveUpLocked(*group, clientId);
        }
        if (group->gone) {
            Forget(group);
        }
    }
}

void RelayHub::FollowMovedGroup(const std::shared_ptr<Group>& group) {
    const auto stored = store_.GetRelayGroup(group->hostAllocationId);
    // Without an answer, or with this process still the home, the group is left as it is.
    if (StoreTrouble(stored.Error()) || (stored.Ok() && stored.Value().home == self_)) {
        return;
    }
    {
        std::lock_guard lock(group->mutex);
        if (stored.Ok()) {
            HandOffLocked(*group, stored.Value().home, "match moved");
        } else {
            GiveUpLocked(*group, kHostId);  // released: the match is over
        }
    }
    Forget(group);
}

void RelayHub::Vouch(std::int64_t nowMs) {
    std::vector<std::string> ids;
    std::vector<std::shared_ptr<Group>> waiting;  // with a device away
    {
        std::lock_guard lock(mutex_);
        ids.reserve(groups_.size());
        for (const auto& [id, group] : groups_) {
            ids.push_back(id);
            // This nesting sets the lock order for the whole class: mutex_ first, then a group's
            // mutex.
            std::lock_guard groupLock(group->mutex);
            if (std::any_of(group->seats.begin(), group->seats.end(),
                            [](const auto& entry) { return entry.second.peer == nullptr; })) {
                waiting.push_back(group);
            }
        }
    }
    // Called after mutex_ is released, so a slow store does not hold up arriving devices.
    store_.VouchGroups(ids, nowMs);
    // A device away may have taken its seat back on another process that took this one for
    // gone: the devices still here go there too.
    for (const auto& group : waiting) {
        FollowMovedGroup(group);
    }
}

void RelayHub::Drain(std::function<std::string(const std::string&)> choose) {
    // Set before any group is handed off, so a connection lost from now on starts no grace here.
    draining_.store(true);
    std::unordered_map<std::string, std::shared_ptr<Group>> groups;
    {
        std::lock_guard lock(mutex_);
        // Kept for DrainTarget, which answers for matches whose devices turn up after this loop.
        drainTarget_ = choose;
        // Swapping empties the map in one step, so the groups can be handed off one by one without
        // holding mutex_.
        groups.swap(groups_);
    }
    for (const auto& [id, group] : groups) {
        std::lock_guard lock(group->mutex);
        HandOffLocked(*group, choose(id), "server shutting down");
    }
}

std::string RelayHub::DrainTarget(const std::string& hostAllocationId) const {
    std::lock_guard lock(mutex_);
    // Empty until Drain has stored a chooser.
    return drainTarget_ ? drainTarget_(hostAllocationId) : "";
}

}  // namespace bg::server
