// The store contract fixture, shared by every store's instantiation of the suite.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "server/store/Store.h"

namespace bg::server {

using StoreFactory = std::function<std::unique_ptr<Store>()>;

// Runs each test once for every factory given to the suite. The factory is called as the fixture
// is built, so each test gets a store of its own.
class StoreContractTest : public ::testing::TestWithParam<StoreFactory> {
protected:
    std::unique_ptr<Store> store = GetParam()();
    int codes = 0;
    // Counts up from CODE10, so codes are predictable and do not repeat within a test.
    Store::CodeGenerator newCode = [this] { return "CODE" + std::to_string(10 + codes++); };

    // The host already holds a place: a draft for two players has one free slot.
    Lobby Draft(const std::string& id, int maxPlayers, std::int64_t now = 0) {
        Lobby lobby;
        lobby.id = id;
        lobby.name = "Match";
        lobby.hostId = "host";
        lobby.maxPlayers = maxPlayers;
        lobby.players = {{"host", now}};
        lobby.createdMs = lobby.updatedMs = lobby.heartbeatMs = now;
        return lobby;
    }
    // The lookup bytes follow from the id, so "J" is found again as "bytes-J".
    Allocation NewAllocation(const std::string& id, int maxConnections, std::int64_t now = 0) {
        Allocation a;
        a.id = id;
        a.idBytes = "bytes-" + id;
        a.creatorId = "host";
        a.maxConnections = maxConnections;
        a.createdMs = now;
        return a;
    }
};

}  // namespace bg::server
