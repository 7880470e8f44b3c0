/*
 * Turns the lobby service's JSON into Lobby records and maps index slots to and from their wire
 * names. FromJson reads each value through Field, which puts a default in place of anything absent
 * or of another type, so the lack of a usable id is the one gap it reports as an error.
 */
#include "online/Lobby.h"

#include <nlohmann/json.hpp>

#include "engine/ServiceError.h"

namespace bg {

namespace {

template <typename T>
T Field(const nlohmann::json& json, const char* name, T fallback) {
    // The object test comes first, so a null or an array gives the fallback too.
    if (!json.is_object() || !json.contains(name)) {
        return fallback;
    }
    const auto& value = json[name];
    if constexpr (std::is_same_v<T, std::string>) {
        return value.is_string() ? value.get<std::string>() : fallback;
    } else if constexpr (std::is_same_v<T, bool>) {
        return value.is_boolean() ? value.get<bool>() : fallback;
    } else {
        // The type is checked because get would throw on a mismatch: "availableSlots": "1" is a
        // string, so it reads as the fallback 0.
        return value.is_number_integer() ? value.get<T>() : fallback;
    }
}

}  // namespace

const char* DataObject::IndexName(IndexOptions index) {
    switch (index) {
        case IndexOptions::N1:
            return "N1";
        case IndexOptions::N2:
            return "N2";
        case IndexOptions::N3:
            return "N3";
        case IndexOptions::None:
            break;
    }
    return "";
}

DataObject::IndexOptions DataObject::IndexNamed(const std::string& name) {
    for (const IndexOptions index : {IndexOptions::N1, IndexOptions::N2, IndexOptions::N3}) {
        // Comparing with IndexName keeps both directions in step; "N4" or "" matches no slot and
        // gives None.
        if (name == IndexName(index)) {
            return index;
        }
    }
    return IndexOptions::None;
}

Lobby Lobby::FromJson(const nlohmann::json& json) {
    Lobby lobby;
    lobby.Id = Field<std::string>(json, "id", "");
    // Also stops answers that are no JSON object, since Field gave "" for them.
    if (lobby.Id.empty()) {
        throw engine::ServiceError("lobby service answered without a lobby id");
    }
    lobby.LobbyCode = Field<std::string>(json, "lobbyCode", "");
    lobby.HostId = Field<std::string>(json, "hostId", "");
    lobby.AvailableSlots = Field<int>(json, "availableSlots", 0);
    lobby.IsLocked = Field<bool>(json, "isLocked", false);
    if (json.contains("data") && json["data"].is_object()) {
        for (const auto& [key, entry] : json["data"].items()) {
            DataObject data;
            data.value = Field<std::string>(entry, "value", "");
            // Anything but exactly "member" counts as public.
            data.visibility = Field<std::string>(entry, "visibility", "public") == "member"
                                  ? DataObject::VisibilityOptions::Member
                                  : DataObject::VisibilityOptions::Public;
            data.index = DataObject::IndexNamed(Field<std::string>(entry, "index", ""));
            lobby.Data[key] = std::move(data);
        }
    }
    return lobby;
}

}  // namespace bg
