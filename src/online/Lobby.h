#pragma once
// A lobby record as the lobby service returns it: the parts the game relies on.

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace bg {

struct DataObject {
    enum class VisibilityOptions { Public, Member };
    // The numeric index slots the game uses (the service offers N1 to N5).
    enum class IndexOptions { None, N1, N2, N3 };

    // "N1" ... for a slot, "" for None; and back (None for anything else).
    static const char* IndexName(IndexOptions index);
    static IndexOptions IndexNamed(const std::string& name);

    VisibilityOptions visibility = VisibilityOptions::Public;
    std::string value;
    IndexOptions index = IndexOptions::None;
};

struct Lobby {
    std::string Id;
    std::string LobbyCode;  // empty in query results
    std::string HostId;
    int AvailableSlots = 0;
    bool IsLocked = false;
    std::map<std::string, DataObject> Data;

    // Throws engine::ServiceError when the answer lacks the parts above.
    static Lobby FromJson(const nlohmann::json& json);
};

}  // namespace bg
