// The store contract: every implementation answers these the same way. Each operation
// is atomic, so concurrent joins never overfill a lobby. Instantiated here for the memory
// store and by the integration tests for Redis.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "StoreContract.h"
#include "server/store/LobbyIndex.h"
#include "server/store/MemoryStore.h"

namespace bg::server {

// The host takes one of 8 places, so 7 are free. Eight threads make 25 attempts each, 200 in all:
// 7 must succeed and 193 must be told that the lobby is full.
TEST_P(StoreContractTest, ConcurrentJoinsFillALobbyExactly) {
    ASSERT_TRUE(store->CreateLobby(Draft("L", 8), newCode, 10).Ok());
    // The threads count at the same time, so plain integers would be a data race.
    std::atomic<int> joined{0}, full{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // `t` is captured by value, because the loop changes it while the threads run.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 25; ++i) {
                // The ids never repeat across threads: thread 2 uses p200 to p224. A player who is
                // already in the lobby is let in again, so a repeated id would upset the counts.
                auto r = store->JoinLobbyById("L", "p" + std::to_string(t * 100 + i), 1);
                (r.Ok() ? joined : full)++;
                if (!r.Ok()) {
                    EXPECT_EQ(r.Error(), StoreError::Full);
                }
            }
        });
    }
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
    // The first lobby gets SAME22. The second is offered SAME22 again and has to draw until OTHER2
    // comes.
    auto a = store->CreateLobby(Draft("A", 2), repeating, 10);
    auto b = store->CreateLobby(Draft("B", 2), repeating, 10);
    ASSERT_TRUE(a.Ok() && b.Ok());
    EXPECT_NE(a.Value().code, b.Value().code);

    Lobby priv = Draft("P", 2);
    priv.isPrivate = true;
    store->CreateLobby(priv, newCode, 10);
    // By id a private lobby answers as if it did not exist; its code is the way in.
    EXPECT_EQ(store->JoinLobbyById("P", "g", 1).Error(), StoreError::NotFound);
    EXPECT_TRUE(store->JoinLobbyByCode(store->GetLobby("P").Value().code, "g", 1).Ok());
    // The host and "g" fill both places, so a third player is refused.
    EXPECT_EQ(store->JoinLobbyByCode(store->GetLobby("P").Value().code, "h", 1).Error(),
              StoreError::Full);
    // "g" is already inside, so joining again succeeds although the lobby is full.
    EXPECT_TRUE(store->JoinLobbyByCode(store->GetLobby("P").Value().code, "g", 1).Ok());

    // Locking is for the host: the same call from "g" is refused below, and the lobby stays
    // locked.
    ASSERT_TRUE(store->SetLocked("A", "host", true, 1).Ok());
    EXPECT_EQ(store->JoinLobbyById("A", "g", 1).Error(), StoreError::Locked);
    EXPECT_EQ(store->SetLocked("A", "g", false, 1).Error(), StoreError::Forbidden);
    EXPECT_EQ(store->JoinLobbyById("nope", "g", 1).Error(), StoreError::NotFound);
    // The limit of 3 is already reached by A, B and P; private lobbies count towards it.
    EXPECT_EQ(store->CreateLobby(Draft("C", 2), newCode, 3).Error(), StoreError::Capacity);
}

TEST_P(StoreContractTest, LeavingHostingAndExpiry) {
    store->CreateLobby(Draft("L", 3), newCode, 10);
    store->JoinLobbyById("L", "g", 5);
    // A guest may not send the host's heartbeat, delete the lobby or remove another player.
    EXPECT_EQ(store->Heartbeat("L", "g", 5).Error(), StoreError::Forbidden);
    EXPECT_EQ(store->DeleteLobby("L", "g").Error(), StoreError::Forbidden);
    EXPECT_EQ(store->RemovePlayer("L", "g", "host", 5).Error(), StoreError::Forbidden);
    // When the host leaves, hosting passes to the remaining player; when that one leaves too, the
    // lobby is gone.
    ASSERT_TRUE(store->RemovePlayer("L", "host", "host", 6).Ok());
    EXPECT_EQ(store->GetLobby("L").Value().hostId, "g");
    ASSERT_TRUE(store->RemovePlayer("L", "g", "g", 7).Ok());
    EXPECT_EQ(store->GetLobby("L").Error(), StoreError::NotFound);

    // Both lobbies start with a heartbeat at 0 and only New renews it, at 20000. A cutoff of 10000
    // therefore removes Old and keeps New, which is then the only lobby left.
    store->CreateLobby(Draft("Old", 2, 0), newCode, 10);
    store->CreateLobby(Draft("New", 2, 0), newCode, 10);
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
    // Fills b, so it drops out of the search for one free slot. The private p still has a free
    // slot, yet must not be listed.
    store->JoinLobbyById("b", "g", 1);
    const std::vector<LobbyFilter> open = {{"availableSlots", LobbyFilter::Op::Eq, "1"}};
    auto found = store->QueryLobbies(open, 10).Value();
    ASSERT_EQ(found.size(), 2u);
    // All drafts carry the creation time 0, so a before c also fixes how equal times are ordered.
    EXPECT_EQ(found[0].id, "a");
    EXPECT_EQ(found[1].id, "c");
    // Without filters both the limit and the number of lobbies matter: four public or private ones
    // exist, but only one may be returned.
    EXPECT_EQ(store->QueryLobbies({}, 1).Value().size(), 1u);

    // The version search: equality on N1, and a deleted lobby is not found again.
    Lobby versioned = Draft("v", 2);
    // The version is stored under slot N1 and compared as text, so a search for 1.10 must not find
    // 1.1.
    versioned.data = {{"v", {"1.1", Visibility::Public, "N1"}}};
    store->CreateLobby(versioned, newCode, 10);
    const std::vector<LobbyFilter> version = {{"N1", LobbyFilter::Op::Eq, "1.1"}};
    ASSERT_EQ(store->QueryLobbies(version, 10).Value().size(), 1u);
    EXPECT_EQ(store->QueryLobbies({{"N1", LobbyFilter::Op::Eq, "1.10"}}, 10).Value().size(), 0u);
    store->DeleteLobby("v", "host");
    EXPECT_TRUE(store->QueryLobbies(version, 10).Value().empty());
}

// The game's search (one free slot, unlocked, this version) as joins, leaves and locks
// move lobbies in and out of the query indexes.
TEST_P(StoreContractTest, QueryIndexesFollowJoinsLeavesAndLocks) {
    // Builds a lobby with a public version in N1 and a members-only value in S1, which no query
    // may reach.
    auto versioned = [&](const std::string& id, const std::string& version) {
        Lobby lobby = Draft(id, 2);
        lobby.data = {{"v", {version, Visibility::Public, "N1"}},
                      {"j", {"secret", Visibility::Member, "S1"}}};
        return lobby;
    };
    for (const char* id : {"a", "b", "c"}) {
        store->CreateLobby(versioned(id, "1.0"), newCode, 10);
    }
    // From here b, c, d and e each miss the search for one reason: d has another version, e is
    // private, b is full and c is locked. Only a is left.
    store->CreateLobby(versioned("d", "2.0"), newCode, 10);
    Lobby hidden = versioned("e", "1.0");
    hidden.isPrivate = true;
    store->CreateLobby(hidden, newCode, 10);
    store->JoinLobbyById("b", "guest", 1);
    store->SetLocked("c", "host", true, 1);
    const std::vector<LobbyFilter> search = {{"availableSlots", LobbyFilter::Op::Eq, "1"},
                                             {"isLocked", LobbyFilter::Op::Eq, "0"},
                                             {"N1", LobbyFilter::Op::Eq, "1.0"}};
    // Runs the query anew on each call, so the same search can be repeated after every change.
    auto ids = [&] {
        std::vector<std::string> found;
        // Held in a named variable, because a temporary in the loop header could be destroyed
        // while its list is still being read.
        const auto result = store->QueryLobbies(search, 10);
        for (const Lobby& lobby : result.Value()) {
            found.push_back(lobby.id);
        }
        return found;
    };
    EXPECT_EQ(ids(), std::vector<std::string>{"a"});
    // Undoes the two changes: b has a free slot again and c is unlocked, so both must return to
    // the indexes, in their old order.
    store->RemovePlayer("b", "guest", "guest", 2);
    store->SetLocked("c", "host", false, 2);
    EXPECT_EQ(ids(), (std::vector<std::string>{"a", "b", "c"}));
    // The guest fills a, this time through its code, and c is deleted, which leaves b alone.
    store->JoinLobbyByCode(store->GetLobby("a").Value().code, "guest", 3);
    store->DeleteLobby("c", "host");
    EXPECT_EQ(ids(), std::vector<std::string>{"b"});
    // Members-only entries are never indexed, so no filter reads them.
    EXPECT_TRUE(store->QueryLobbies({{"S1", LobbyFilter::Op::Eq, "secret"}}, 10).Value().empty());
    EXPECT_TRUE(store->QueryLobbies({{"S1", LobbyFilter::Op::Ge, ""}}, 10).Value().empty());
}

// One query looks at a bounded number of lobbies, but an index still finds what it holds.
TEST_P(StoreContractTest, QueryWorkIsBoundedAndTheOpenIndexFindsTheLastLobby) {
    // Five more than one query may examine, all older than the lobby looked for, so a plain scan
    // stops before reaching it.
    const int older = static_cast<int>(kMaxExaminedLobbies) + 5;
    for (int i = 0; i < older; ++i) {
        const std::string id = "full" + std::to_string(i);
        store->CreateLobby(Draft(id, 2), newCode, 10000);
        // With the host and a guest these lobbies are full, which keeps them out of a search for
        // free slots.
        store->JoinLobbyById(id, "guest", 1);
    }
    Lobby last = Draft("last", 2);
    last.name = "Last";
    store->CreateLobby(last, newCode, 10000);
    // No index for a name: only the oldest kMaxExaminedLobbies are looked at.
    EXPECT_TRUE(store->QueryLobbies({{"name", LobbyFilter::Op::Eq, "Last"}}, 1).Value().empty());
    // The same lobby is found by free slots and lock state, although it lies beyond the scan
    // limit: the index leads past the full ones.
    const auto open = store->QueryLobbies(
        {{"availableSlots", LobbyFilter::Op::Ge, "1"}, {"isLocked", LobbyFilter::Op::Eq, "false"}},
        1);
    ASSERT_EQ(open.Value().size(), 1u);
    EXPECT_EQ(open.Value()[0].id, "last");
}

// Each use restarts the idle time of 100. The use at 50 moves the limit to 150, so 149 still
// works, though it is more than 100 after the start. At 249 exactly 100 have passed since the last
// use, and the token is gone.
TEST_P(StoreContractTest, TokensExpireWhenIdle) {
    store->PutToken({"hash", "player", 0});
    EXPECT_EQ(store->UseToken("hash", 50, 100).Value(), "player");
    EXPECT_EQ(store->UseToken("hash", 149, 100).Value(), "player");
    EXPECT_EQ(store->UseToken("hash", 249, 100).Error(), StoreError::NotFound);
    EXPECT_EQ(store->UseToken("other", 0, 100).Error(), StoreError::NotFound);
}

TEST_P(StoreContractTest, AllocationsJoinBindAndRelease) {
    // One connection allowed, so J fills the host's allocation and K is refused below.
    ASSERT_TRUE(store->CreateAllocation(NewAllocation("H", 1), 10).Ok());
    // Only the creator may ask for the join code, and asking again returns the same one.
    EXPECT_EQ(store->JoinCode("H", "someone", newCode).Error(), StoreError::Forbidden);
    const std::string code = store->JoinCode("H", "host", newCode).Value();
    EXPECT_EQ(store->JoinCode("H", "host", newCode).Value(), code);
    auto joined = store->JoinAllocation(code, NewAllocation("J", 0));
    ASSERT_TRUE(joined.Ok());
    EXPECT_EQ(joined.Value().hostAllocationId, "H");
    EXPECT_EQ(store->JoinAllocation(code, NewAllocation("K", 0)).Error(), StoreError::Full);
    EXPECT_EQ(store->FindAllocation("bytes-J").Value().id, "J");

    // Binding works once for each allocation; the second attempt is refused rather than ignored.
    ASSERT_TRUE(store->MarkBound("J").Ok());
    EXPECT_EQ(store->MarkBound("J").Error(), StoreError::AlreadyBound);
    // The unbound host expires and takes its participants and code with it.
    EXPECT_EQ(store->ExpireAllocations(1), std::vector<std::string>{"H"});
    // J was bound, yet it goes with its host, and the count below drops to zero. The expiry result
    // names the host alone.
    EXPECT_EQ(store->FindAllocation("bytes-J").Error(), StoreError::NotFound);
    EXPECT_EQ(store->JoinAllocation(code, NewAllocation("L", 0)).Error(), StoreError::NotFound);
    EXPECT_EQ(store->AllocationCount(), 0);

    // A released participant frees its connection.
    store->CreateAllocation(NewAllocation("H2", 1), 10);
    const std::string code2 = store->JoinCode("H2", "host", newCode).Value();
    store->JoinAllocation(code2, NewAllocation("J2", 0));
    // H2 allows one connection, so J3 could not join while J2 still held it.
    store->ReleaseAllocation("J2");
    EXPECT_TRUE(store->JoinAllocation(code2, NewAllocation("J3", 0)).Ok());
}

// The lambda is wrapped in StoreFactory, the suite's parameter type. It is the factory, not a
// store, that is shared, so no state passes between tests.
INSTANTIATE_TEST_SUITE_P(Memory, StoreContractTest, ::testing::Values(StoreFactory([] {
                             return std::make_unique<MemoryStore>();
                         })));

}  // namespace bg::server
