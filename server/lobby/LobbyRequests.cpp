/*
 * Turns request bodies into checked values for the lobby service. Each parser reads the body with
 * ParseBody, takes its fields through JsonFields, and calls Finish after the last field is read.
 * Rules that span several fields or entries, such as an index slot being used once, are checked
 * here on top of the per-field limits. A value is returned only when all checks have passed, so
 * callers never see a half-read request.
 */
#include "server/lobby/LobbyRequests.h"

#include <set>

#include "server/core/Crypto.h"
#include "server/http/ApiError.h"
#include "server/http/JsonFields.h"

namespace bg::server {

namespace {

// Accepts exactly ten names: "N1" to "N5" and "S1" to "S5". "N6", "n1" and "N10" fail.
bool IsIndexSlot(const std::string& text) {
    return text.size() == 2 && (text[0] == 'N' || text[0] == 'S') && text[1] >= '1' &&
           text[1] <= '5';
}

// The complete list of fields a filter may name; the error text in ParseQuery repeats it and must
// change with it.
bool IsQueryField(const std::string& field) {
    return field == "availableSlots" || field == "maxPlayers" || field == "isLocked" ||
           field == "name" || IsIndexSlot(field);
}

// `where` is the position put in front of the error, so the operator "xx" in the third filter
// gives "filters[2].op must be one of ...".
LobbyFilter::Op ParseOp(const std::string& op, const std::string& where) {
    static const std::pair<const char*, LobbyFilter::Op> kOps[] = {
        {"eq", LobbyFilter::Op::Eq}, {"ne", LobbyFilter::Op::Ne}, {"lt", LobbyFilter::Op::Lt},
        {"le", LobbyFilter::Op::Le}, {"gt", LobbyFilter::Op::Gt}, {"ge", LobbyFilter::Op::Ge}};
    for (const auto& [name, value] : kOps) {
        if (op == name) {
            return value;
        }
    }
    throw ApiError::BadRequest(where + " must be one of eq, ne, lt, le, gt, ge");
}

// Reads one value of the "data" object; `where` is its place in the body, such as "data.map", and
// starts the error messages made here.
DataEntry ParseEntry(const nlohmann::json& json, const std::string& where) {
    if (!json.is_object()) {
        throw ApiError::BadRequest(where + " must be an object");
    }
    JsonFields fields(json, where);
    DataEntry entry;
    entry.value = fields.RequireString("value", LobbyRequests::kMaxValueBytes);
    // A missing visibility counts as "public". That case assigns nothing below and so relies on
    // the default that DataEntry gives the field.
    const auto visibility = fields.OptionalString("visibility", 16).value_or("public");
    if (visibility == "member") {
        entry.visibility = Visibility::Member;
    } else if (visibility != "public") {
        throw ApiError::BadRequest(where + ".visibility must be \"public\" or \"member\"");
    }
    entry.index = fields.OptionalString("index", 2).value_or("");
    if (!entry.index.empty() && !IsIndexSlot(entry.index)) {
        throw ApiError::BadRequest(where + ".index must be one of N1..N5, S1..S5");
    }
    // Query filters read index slots, so a members-only value there would leak.
    if (!entry.index.empty() && entry.visibility == Visibility::Member) {
        throw ApiError::BadRequest(where + ": a members-only entry cannot have an index");
    }
    fields.Finish();
    return entry;
}

}  // namespace

// Fills only what the client may choose. LobbyService::Create adds the id, host, players and times
// afterwards.
Lobby LobbyRequests::ParseCreate(const std::string& body) {
    const nlohmann::json json = ParseBody(body);
    JsonFields fields(json, "");
    Lobby lobby;
    lobby.name = fields.RequireString("name", kMaxNameBytes);
    // RequireString is given only an upper limit, so an empty name needs its own test.
    if (lobby.name.empty()) {
        throw ApiError::BadRequest("name must not be empty");
    }
    lobby.maxPlayers = static_cast<int>(fields.RequireInt("maxPlayers", kMinPlayers, kMaxPlayers));
    lobby.isPrivate = fields.OptionalBool("isPrivate").value_or(false);
    lobby.isLocked = fields.OptionalBool("isLocked").value_or(false);
    if (const nlohmann::json* data = fields.OptionalObject("data")) {
        // Checked before the loop, so an oversized object is refused without parsing its entries:
        // 16 pass, 17 do not.
        if (data->size() > kMaxEntries) {
            throw ApiError::BadRequest("data has more than " + std::to_string(kMaxEntries) +
                                       " entries");
        }
        std::set<std::string> slots;
        for (const auto& [key, value] : data->items()) {
            // The key is checked before ParseEntry because it becomes part of that function's
            // error texts.
            if (!IsIdentifier(key, kMaxKeyBytes)) {
                throw ApiError::BadRequest("data keys must be 1..32 characters of A-Z a-z 0-9 _ -");
            }
            DataEntry entry = ParseEntry(value, "data." + key);
            // insert returns false in `second` when the slot is already taken, so a second entry
            // with "N1" is refused. Entries without an index skip the set, and many of them may
            // coexist.
            if (!entry.index.empty() && !slots.insert(entry.index).second) {
                throw ApiError::BadRequest("index slot " + entry.index + " is used twice");
            }
            lobby.data.emplace_back(key, std::move(entry));
        }
    }
    fields.Finish();
    return lobby;
}

// Both fields are optional: without them the query asks for 10 lobbies and has no filters.
LobbyQuery LobbyRequests::ParseQuery(const std::string& body) {
    const nlohmann::json json = ParseBody(body);
    JsonFields fields(json, "");
    LobbyQuery query;
    query.count = static_cast<std::size_t>(fields.OptionalInt("count", 1, 100).value_or(10));
    if (const nlohmann::json* filters = fields.OptionalArray("filters", kMaxFilters)) {
        for (std::size_t i = 0; i < filters->size(); ++i) {
            const std::string where = "filters[" + std::to_string(i) + "]";
            const nlohmann::json& item = (*filters)[i];
            if (!item.is_object()) {
                throw ApiError::BadRequest(where + " must be an object");
            }
            JsonFields filterFields(item, where);
            LobbyFilter filter;
            filter.field = filterFields.RequireString("field", 16);
            if (!IsQueryField(filter.field)) {
                throw ApiError::BadRequest(where +
                                           ".field must be availableSlots, maxPlayers, isLocked, "
                                           "name, N1..N5 or S1..S5");
            }
            filter.op = ParseOp(filterFields.RequireString("op", 2), where + ".op");
            // Read as a string for each field, numeric ones included, so a client sends "4" and
            // not 4.
            filter.value = filterFields.RequireString("value", kMaxValueBytes);
            // A flag has no order, so lt, le, gt and ge are refused for it. The value is kept as
            // typed, which means that code reading the filter meets both "1" and "true".
            if (filter.field == "isLocked") {
                if (filter.op != LobbyFilter::Op::Eq && filter.op != LobbyFilter::Op::Ne) {
                    throw ApiError::BadRequest(where + ": isLocked takes eq or ne only");
                }
                if (filter.value != "0" && filter.value != "1" && filter.value != "true" &&
                    filter.value != "false") {
                    throw ApiError::BadRequest(where + ".value must be 0, 1, true or false");
                }
            }
            filterFields.Finish();
            query.filters.push_back(std::move(filter));
        }
    }
    fields.Finish();
    return query;
}

// The limit of 64 applies to the text as typed, before NormalizeCode is asked for a code of 6. A
// code it rejects is not an error here; JoinByCode turns the empty result into its 404.
std::string LobbyRequests::ParseJoinCode(const std::string& body) {
    const nlohmann::json json = ParseBody(body);
    JsonFields fields(json, "");
    const std::string typed = fields.RequireString("lobbyCode", 64);
    fields.Finish();
    return crypto::NormalizeCode(typed, kCodeLength).value_or("");
}

bool LobbyRequests::ParseUpdate(const std::string& body) {
    const nlohmann::json json = ParseBody(body);
    JsonFields fields(json, "");
    const auto locked = fields.OptionalBool("isLocked");
    fields.Finish();
    // Tests whether the field was present, not its value: "isLocked": false is a valid request to
    // unlock.
    if (!locked) {
        throw ApiError::BadRequest("isLocked is required");
    }
    return *locked;
}

// The parsed body is dropped; the call matters for the errors it throws.
void LobbyRequests::ParseEmpty(const std::string& body) {
    const nlohmann::json json = ParseBody(body);
    JsonFields(json, "").Finish();
}

}  // namespace bg::server
