// The store contract: every implementation answers these the same way. Each operation
// is atomic, so concurrent joins never overfill a lobby. Instantiated here for the memory
// store and by the integration tests for Redis.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "StoreContract.h"
#include "server/store/LobbyIndex.h"
#include "server/store/MemoryStore.h"

namespace bg::server {

// Runs one set of checks against whatever store the test parameter creates: lobbies with their
// queries, login tokens, relay allocations, and the relay groups with their seats and deals. Times
// are plain numbers passed in by the caller, so expiry is tested without waiting. Most checks
// build on the state left by the calls before them, so the order of calls within a test matters.
// Two tests use several threads to show that joins and deals are each one indivisible step.
TEST_P(StoreContractTest, ConcurrentJoinsFillALobbyExactly) {
    // The host takes one of the 8 slots, which leaves 7. The threads make 8 * 25 = 200 attempts,
    // so 7 succeed and 193 are told the lobby is full.
    ASSERT_TRUE(store->CreateLobby(Draft("L", 8), newCode, 10).Ok());
    std::atomic<int> joined{0}, full{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 25; ++i) {
                // The ids are all different: thread 2 uses p200 to p224. A player who is already
                // in may join again with success, so a repeated id would spoil the count.
                auto r = store->JoinLobbyById("L", "p" + std::to_string(t * 100 + i), 1);
                (r.Ok() ? joined : full)++;
                if (!r.Ok()) {
                    EXPECT_EQ(r.Error(), StoreError::Full);
                }
            }
        });
    }
    // The counts are final only when every thread has ended.
    for (auto& t : threads) {
        t.join();
    }
    EXPECT_EQ(joined.load(), 7);
    EXPECT_EQ(full.load(), 193);
    EXPECT_EQ(store->GetLobby("L").Value().AvailableSlots(), 0);
}

TEST_P(StoreContractTest, JoinAnswersByStateAndCodesStayUnique) {
    // A generator that repeats itself must still give unique codes.
    Store::CodeGenerator repeating = [n = 0]() mutable { return n++ < 2 ? "SAME22" : "OTHER2"; };
    // A takes SAME22. B is offered the same code and the store has to ask again until it gets
    // OTHER2.
    auto a = store->CreateLobby(Draft("A", 2), repeating, 10);
    auto b = store->CreateLobby(Draft("B", 2), repeating, 10);
    ASSERT_TRUE(a.Ok() && b.Ok());
    EXPECT_NE(a.Value().code, b.Value().code);

    Lobby priv = Draft("P", 2);
    priv.isPrivate = true;
    store->CreateLobby(priv, newCode, 10);
    // A private lobby answers to its id as if it did not exist; only its code lets a player in.
    EXPECT_EQ(store->JoinLobbyById("P", "g", 1).Error(), StoreError::NotFound);
    EXPECT_TRUE(store->JoinLobbyByCode(store->GetLobby("P").Value().code, "g", 1).Ok());
    EXPECT_EQ(store->JoinLobbyByCode(store->GetLobby("P").Value().code, "h", 1).Error(),
              StoreError::Full);
    // The lobby is full, as h has just been told, but g is already a member, so joining again
    // succeeds. A client can repeat a join whose answer it lost.
    EXPECT_TRUE(store->JoinLobbyByCode(store->GetLobby("P").Value().code, "g", 1).Ok());

    ASSERT_TRUE(store->SetLocked("A", "host", true, 1).Ok());
    EXPECT_EQ(store->JoinLobbyById("A", "g", 1).Error(), StoreError::Locked);
    // Only the host may change the lock, and g has not even joined this lobby.
    EXPECT_EQ(store->SetLocked("A", "g", false, 1).Error(), StoreError::Forbidden);
    EXPECT_EQ(store->JoinLobbyById("nope", "g", 1).Error(), StoreError::NotFound);
    // A, B and P already exist, so a limit of 3 leaves no room for a fourth.
    EXPECT_EQ(store->CreateLobby(Draft("C", 2), newCode, 3).Error(), StoreError::Capacity);
}

TEST_P(StoreContractTest, LeavingHostingAndExpiry) {
    store->CreateLobby(Draft("L", 3), newCode, 10);
    store->JoinLobbyById("L", "g", 5);
    // Being a member is not enough: a heartbeat, a deletion and the removal of someone else are
    // refused to a player who is not the host.
    EXPECT_EQ(store->Heartbeat("L", "g", 5).Error(), StoreError::Forbidden);
    EXPECT_EQ(store->DeleteLobby("L", "g").Error(), StoreError::Forbidden);
    EXPECT_EQ(store->RemovePlayer("L", "g", "host", 5).Error(), StoreError::Forbidden);
    // When the host leaves, the lobby goes on with the remaining player as its host. It ends when
    // that last one leaves too.
    ASSERT_TRUE(store->RemovePlayer("L", "host", "host", 6).Ok());
    EXPECT_EQ(store->GetLobby("L").Value().hostId, "g");
    ASSERT_TRUE(store->RemovePlayer("L", "g", "g", 7).Ok());
    EXPECT_EQ(store->GetLobby("L").Error(), StoreError::NotFound);

    store->CreateLobby(Draft("Old", 2, 0), newCode, 10);
    store->CreateLobby(Draft("New", 2, 0), newCode, 10);
    // Both lobbies start at time 0. This heartbeat moves New to 20000, so expiring at 10000 takes
    // only Old.
    store->Heartbeat("New", "host", 20000);
    store->ExpireLobbies(10000);
    EXPECT_EQ(store->GetLobby("Old").Error(), StoreError::NotFound);
    EXPECT_TRUE(store->GetLobby("New").Ok());
    EXPECT_EQ(store->LobbyCount(), 1);
}

TEST_P(StoreContractTest, QueryListsPublicMatchesOldestFirst) {
    for (const char* id : {"a", "b", "c"}) {
        store->CreateLobby(Draft(id, 2), newCode, 10);
    }
    Lobby priv = Draft("p", 2);
    priv.isPrivate = true;
    store->CreateLobby(priv, newCode, 10);
    store->JoinLobbyById("b", "g", 1);
    // Filter values are text even for numbers. With two slots, a lobby holding just its host has
    // one free, while b has none after its guest joined.
    const std::vector<LobbyFilter> open = {{"availableSlots", LobbyFilter::Op::Eq, "1"}};
    auto found = store->QueryLobbies(open, 10).Value();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].id, "a");
    EXPECT_EQ(found[1].id, "c");
    EXPECT_EQ(store->QueryLobbies({}, 1).Value().size(), 1u);

    // The version search: equality on N1, and a deleted lobby is not found again.
    Lobby versioned = Draft("v", 2);
    // The entry is called v but indexed as N1, and filters use the index name.
    versioned.data = {{"v", {"1.1", Visibility::Public, "N1"}}};
    store->CreateLobby(versioned, newCode, 10);
    const std::vector<LobbyFilter> version = {{"N1", LobbyFilter::Op::Eq, "1.1"}};
    ASSERT_EQ(store->QueryLobbies(version, 10).Value().size(), 1u);
    // Equality compares text. Read as numbers, 1.1 and 1.10 would be the same version.
    EXPECT_EQ(store->QueryLobbies({{"N1", LobbyFilter::Op::Eq, "1.10"}}, 10).Value().size(), 0u);
    store->DeleteLobby("v", "host");
    EXPECT_TRUE(store->QueryLobbies(version, 10).Value().empty());
}

// The game's search (one free slot, unlocked, this version) as joins, leaves and locks
// move lobbies in and out of the query indexes.
TEST_P(StoreContractTest, QueryIndexesFollowJoinsLeavesAndLocks) {
    // Each lobby carries a public entry under N1 and a members-only one under S1, so the same
    // lobbies serve both the search and the check that hidden data cannot be searched.
    auto versioned = [&](const std::string& id, const std::string& version) {
        Lobby lobby = Draft(id, 2);
        lobby.data = {{"v", {version, Visibility::Public, "N1"}},
                      {"j", {"secret", Visibility::Member, "S1"}}};
        return lobby;
    };
    for (const char* id : {"a", "b", "c"}) {
        store->CreateLobby(versioned(id, "1.0"), newCode, 10);
    }
    store->CreateLobby(versioned("d", "2.0"), newCode, 10);
    Lobby hidden = versioned("e", "1.0");
    hidden.isPrivate = true;
    store->CreateLobby(hidden, newCode, 10);
    store->JoinLobbyById("b", "guest", 1);
    store->SetLocked("c", "host", true, 1);
    const std::vector<LobbyFilter> search = {{"availableSlots", LobbyFilter::Op::Eq, "1"},
                                             {"isLocked", LobbyFilter::Op::Eq, "0"},
                                             {"N1", LobbyFilter::Op::Eq, "1.0"}};
    auto ids = [&] {
        std::vector<std::string> found;
        // Kept in a variable so that it outlives the loop. The loop would not keep a temporary
        // result alive if Value() returned a reference into it.
        const auto result = store->QueryLobbies(search, 10);
        for (const Lobby& lobby : result.Value()) {
            found.push_back(lobby.id);
        }
        return found;
    };
    // Each of the others fails on one point: b is full, c is locked, d has another version and e
    // is private.
    EXPECT_EQ(ids(), std::vector<std::string>{"a"});
    // Undoing the join and the lock must put b and c back into the indexes, in their old places in
    // the order.
    store->RemovePlayer("b", "guest", "guest", 2);
    store->SetLocked("c", "host", false, 2);
    EXPECT_EQ(ids(), (std::vector<std::string>{"a", "b", "c"}));
    // Now a fills up through its code and c is deleted, so both must leave the indexes. Joining by
    // code has to update them just as joining by id does.
    store->JoinLobbyByCode(store->GetLobby("a").Value().code, "guest", 3);
    store->DeleteLobby("c", "host");
    EXPECT_EQ(ids(), std::vector<std::string>{"b"});
    // Members-only entries are never indexed, so no filter reads them.
    EXPECT_TRUE(store->QueryLobbies({{"S1", LobbyFilter::Op::Eq, "secret"}}, 10).Value().empty());
    EXPECT_TRUE(store->QueryLobbies({{"S1", LobbyFilter::Op::Ge, ""}}, 10).Value().empty());
}

// One query looks at a bounded number of lobbies, but an index still finds what it holds.
TEST_P(StoreContractTest, QueryWorkIsBoundedAndTheOpenIndexFindsTheLastLobby) {
    // Five more than one query may look at, so the lobby added last lies beyond the limit when
    // they are read from the oldest on. The limit of 10000 lobbies has to be at least older + 1,
    // or that last one could not be created.
    const int older = static_cast<int>(kMaxExaminedLobbies) + 5;
    for (int i = 0; i < older; ++i) {
        const std::string id = "full" + std::to_string(i);
        store->CreateLobby(Draft(id, 2), newCode, 10000);
        // The guest fills the second slot, so none of these lobbies counts as open.
        store->JoinLobbyById(id, "guest", 1);
    }
    Lobby last = Draft("last", 2);
    last.name = "Last";
    store->CreateLobby(last, newCode, 10000);
    // No index for a name: only the oldest kMaxExaminedLobbies are looked at.
    EXPECT_TRUE(store->QueryLobbies({{"name", LobbyFilter::Op::Eq, "Last"}}, 1).Value().empty());
    // Walking all lobbies would give up before reaching the last one. It is found because the
    // search starts from the open lobbies, which the full ones have left.
    const auto open = store->QueryLobbies(
        {{"availableSlots", LobbyFilter::Op::Ge, "1"}, {"isLocked", LobbyFilter::Op::Eq, "false"}},
        1);
    ASSERT_EQ(open.Value().size(), 1u);
    EXPECT_EQ(open.Value()[0].id, "last");
}

TEST_P(StoreContractTest, TokensExpireWhenIdle) {
    store->PutToken({"hash", "player", 0});
    // Each use restarts the idle time. The use at 149 comes 99 after the one at 50 and passes,
    // though the token was stored at 0. At 249 exactly 100 have gone by, and that is already too
    // long.
    EXPECT_EQ(store->UseToken("hash", 50, 100).Value(), "player");
    EXPECT_EQ(store->UseToken("hash", 149, 100).Value(), "player");
    EXPECT_EQ(store->UseToken("hash", 249, 100).Error(), StoreError::NotFound);
    EXPECT_EQ(store->UseToken("other", 0, 100).Error(), StoreError::NotFound);
}

TEST_P(StoreContractTest, AllocationsJoinBindAndRelease) {
    ASSERT_TRUE(store->CreateAllocation(NewAllocation("H", 1), 10).Ok());
    // Only the player who owns the allocation gets its code, and asking twice gives the same code,
    // not a second one.
    EXPECT_EQ(store->JoinCode("H", "someone", newCode).Error(), StoreError::Forbidden);
    const std::string code = store->JoinCode("H", "host", newCode).Value();
    EXPECT_EQ(store->JoinCode("H", "host", newCode).Value(), code);
    auto joined = store->JoinAllocation(code, NewAllocation("J", 0));
    ASSERT_TRUE(joined.Ok());
    EXPECT_EQ(joined.Value().hostAllocationId, "H");
    // H was created for one connection and J has it.
    EXPECT_EQ(store->JoinAllocation(code, NewAllocation("K", 0)).Error(), StoreError::Full);
    EXPECT_EQ(store->FindAllocation("bytes-J").Value().id, "J");

    ASSERT_TRUE(store->BindSeat("J", "hash-J", "seed", "relay-a", "", 0).Ok());
    // The same values do not help: an allocation binds once, so a secret that has been used cannot
    // claim a second seat.
    EXPECT_EQ(store->BindSeat("J", "hash-J", "seed", "relay-a", "", 0).Error(),
              StoreError::AlreadyBound);
    // The unbound host expires and takes its participants and code with it.
    EXPECT_EQ(store->ExpireAllocations(1), std::vector<std::string>{"H"});
    // J goes although it is bound, since a participant does not outlive its host's allocation.
    EXPECT_EQ(store->FindAllocation("bytes-J").Error(), StoreError::NotFound);
    EXPECT_EQ(store->JoinAllocation(code, NewAllocation("L", 0)).Error(), StoreError::NotFound);
    EXPECT_EQ(store->AllocationCount(), 0);

    // A released participant frees its connection.
    store->CreateAllocation(NewAllocation("H2", 1), 10);
    const std::string code2 = store->JoinCode("H2", "host", newCode).Value();
    store->JoinAllocation(code2, NewAllocation("J2", 0));
    store->ReleaseAllocation("J2", "");
    EXPECT_TRUE(store->JoinAllocation(code2, NewAllocation("J3", 0)).Ok());
}

// A match's relay group: its first bind fixes the seed and the home; seats are numbered in
// bind order; a group served elsewhere is answered moved until it is taken over from its
// home; deals count on through a reveal; releases take seats (only at the home when asked).
TEST_P(StoreContractTest, RelayGroupsKeepSeatsDiceAndHome) {
    store->CreateAllocation(NewAllocation("H", 2), 10);
    const std::string code = store->JoinCode("H", "host", newCode).Value();
    store->JoinAllocation(code, NewAllocation("A", 0));
    store->JoinAllocation(code, NewAllocation("B", 0));

    // The first client binds before its host: it makes the group.
    const auto a = store->BindSeat("A", "hash-A", "seed-1", "relay-1", "", 10);
    ASSERT_TRUE(a.Ok());
    EXPECT_FALSE(a.Value().moved);
    // Number 0 is kept for the host even though it binds later, so the first client gets 1.
    EXPECT_EQ(a.Value().seat.clientId, 1u);
    EXPECT_EQ(a.Value().group.seed, "seed-1");
    const auto host = store->BindSeat("H", "hash-H", "seed-2", "relay-1", "", 10);
    ASSERT_TRUE(host.Ok());
    EXPECT_EQ(host.Value().seat.clientId, 0u);
    EXPECT_EQ(host.Value().group.seed, "seed-1");  // the first bind's

    // Another process is sent on to the home, then takes the group over from it.
    const auto moved = store->BindSeat("B", "hash-B", "seed-3", "relay-2", "", 10);
    ASSERT_TRUE(moved.Ok());
    EXPECT_TRUE(moved.Value().moved);
    EXPECT_EQ(moved.Value().group.home, "relay-1");
    // Naming the current home, relay-1, is what allows the takeover. B then gets seat 2, the next
    // in order, so the attempt before used up no number.
    const auto b = store->BindSeat("B", "hash-B", "seed-3", "relay-2", "relay-1", 10);
    ASSERT_TRUE(b.Ok());
    EXPECT_FALSE(b.Value().moved);
    EXPECT_EQ(b.Value().seat.clientId, 2u);
    // relay-9 is not the home, so nothing moves, and the answer is the real home, not an error.
    // When two processes try at once, the loser learns who won.
    EXPECT_EQ(store->TakeOverGroup("H", "relay-9", "relay-3", 10).Value().home, "relay-2");
    // This one names the right home, so the group returns to relay-1. The releases further down
    // depend on that.
    EXPECT_EQ(store->TakeOverGroup("H", "relay-2", "relay-1", 10).Value().home, "relay-1");

    const RelayGroup group = store->GetRelayGroup("H").Value();
    ASSERT_EQ(group.seats.size(), 3u);
    EXPECT_EQ(group.SeatOf("A")->secretHash, "hash-A");
    EXPECT_EQ(group.SeatOf("B")->clientId, 2u);

    // Deals are numbered from 1 for the whole group, whoever asks. The asker is stored with each
    // number.
    EXPECT_EQ(store->NextDeal("H", 1).Value(), 1u);
    EXPECT_EQ(store->NextDeal("H", 0).Value(), 2u);
    EXPECT_EQ(store->GetRelayGroup("H").Value().AskerOf(1), 1u);
    EXPECT_EQ(store->GetRelayGroup("H").Value().Dealt(), 2u);
    ASSERT_TRUE(store->RevealSeed("H").Ok());
    // Deal numbers start at 1, so 0 can mean that there is no deal. Once the group is gone the
    // answer is NotFound instead.
    EXPECT_EQ(store->NextDeal("H", 1).Value(), 0u);  // nothing once the seed is out
    EXPECT_TRUE(store->GetRelayGroup("H").Value().revealed);

    // A client's release takes its seat, but only at the home when a home is named.
    EXPECT_FALSE(store->ReleaseAllocation("A", "relay-2").Value());
    // A refused release has to leave the seat alone, or a process that lost the group could throw
    // out a player who has moved on with it.
    EXPECT_TRUE(store->GetRelayGroup("H").Value().SeatOf("A") != nullptr);
    EXPECT_TRUE(store->ReleaseAllocation("A", "relay-1").Value());
    EXPECT_EQ(store->GetRelayGroup("H").Value().SeatOf("A"), nullptr);
    // The host's takes the whole group.
    EXPECT_TRUE(store->ReleaseAllocation("H", "").Value());
    EXPECT_EQ(store->GetRelayGroup("H").Error(), StoreError::NotFound);
    EXPECT_EQ(store->NextDeal("H", 0).Error(), StoreError::NotFound);
    EXPECT_EQ(store->FindAllocation("bytes-B").Error(), StoreError::NotFound);
}

TEST_P(StoreContractTest, ABindIntoARevealedGroupIsRefusedAndChangesNothing) {
    store->CreateAllocation(NewAllocation("H", 1), 10);
    store->JoinAllocation(store->JoinCode("H", "host", newCode).Value(), NewAllocation("J", 0));
    // J's bind creates the group without its host, so H still has no seat when the seed is
    // revealed.
    ASSERT_TRUE(store->BindSeat("J", "hash-J", "seed", "relay-1", "", 0).Ok());
    store->RevealSeed("H");
    EXPECT_EQ(store->BindSeat("H", "hash-H", "seed", "relay-1", "", 0).Error(),
              StoreError::MatchOver);
    // The refused bind must not leave a seat behind; J's is the only one.
    EXPECT_EQ(store->GetRelayGroup("H").Value().seats.size(), 1u);
    // Still unbound, so it expires as a host nobody bound.
    EXPECT_EQ(store->ExpireAllocations(1), std::vector<std::string>{"H"});
}

TEST_P(StoreContractTest, ConcurrentDealsAreNeverRepeatedOrSkipped) {
    store->CreateAllocation(NewAllocation("H", 1), 10);
    // Deals belong to a relay group, which exists only after a first bind.
    ASSERT_TRUE(store->BindSeat("H", "hash", "seed", "relay-1", "", 0).Ok());
    constexpr int kThreads = 6;
    constexpr int kDealsEach = 100;
    // Sized before the threads start and not resized later. Each thread appends to its own inner
    // vector, so no lock is needed.
    std::vector<std::vector<std::uint32_t>> numbers(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kDealsEach; ++i) {
                numbers[t].push_back(store->NextDeal("H", static_cast<std::uint32_t>(t)).Value());
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // Every number from 1 once, and the stored asker of each is the thread that got it.
    const RelayGroup group = store->GetRelayGroup("H").Value();
    // Stops the test if the total is wrong. The loop below uses this number as the upper bound
    // before it writes into seen.
    ASSERT_EQ(group.Dealt(), static_cast<std::uint32_t>(kThreads * kDealsEach));
    // One place more than the 600 deals, because numbers start at 1 and place 0 stays unused.
    std::vector<int> seen(kThreads * kDealsEach + 1, 0);
    for (int t = 0; t < kThreads; ++t) {
        for (std::uint32_t n : numbers[t]) {
            ASSERT_GE(n, 1u);
            ASSERT_LE(n, group.Dealt());
            ++seen[n];
            EXPECT_EQ(group.AskerOf(n), static_cast<std::uint32_t>(t));
        }
    }
    // With 600 numbers drawn for 600 places, a repeated one would leave another place at 0, so
    // this count rules out repeats and gaps together.
    EXPECT_EQ(std::count(seen.begin() + 1, seen.end(), 1), kThreads * kDealsEach);
}

TEST_P(StoreContractTest, GroupsNobodyVouchesForExpireWithTheirAllocations) {
    for (const std::string id : {"H1", "H2"}) {
        store->CreateAllocation(NewAllocation(id, 1), 10);
        // The bind also sets the time the group was last vouched for, here 100.
        ASSERT_TRUE(store->BindSeat(id, "hash", "seed", "relay-1", "", 100).Ok());
    }
    // An id without a group is passed over and does not stop H2 from being renewed.
    store->VouchGroups({"H2", "gone"}, 500);
    // H1 still stands at 100, before 400, and goes. H2 was moved to 500 and stays.
    EXPECT_EQ(store->ExpireGroups(400), std::vector<std::string>{"H1"});
    EXPECT_EQ(store->FindAllocation("bytes-H1").Error(), StoreError::NotFound);
    EXPECT_TRUE(store->GetRelayGroup("H2").Ok());
    // An expired group is reported once, so a caller that cleans up after the list does not do so
    // twice.
    EXPECT_TRUE(store->ExpireGroups(400).empty());
}

TEST_P(StoreContractTest, DrainingRelaysAreNotLive) {
    store->AnnounceRelay("relay-1", 100, false);
    store->AnnounceRelay("relay-2", 100, true);
    store->AnnounceRelay("relay-3", 10, false);
    // relay-2 is recent enough but draining, and relay-3 was last heard of at 10, before 50.
    EXPECT_EQ(store->LiveRelays(50).Value(), std::vector<std::string>{"relay-1"});
    store->AnnounceRelay("relay-2", 100, false);  // back after a restart
    EXPECT_EQ(store->LiveRelays(50).Value().size(), 2u);
}

// The parameter is a factory and not a store. Another implementation runs the same tests by adding
// its own instantiation with a factory for its type.
INSTANTIATE_TEST_SUITE_P(Memory, StoreContractTest, ::testing::Values(StoreFactory([] {
                             return std::make_unique<MemoryStore>();
                         })));

}  // namespace bg::server
