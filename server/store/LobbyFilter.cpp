/*
 * Decides whether a lobby meets one filter. Matches picks the lobby's value by field name, then
 * compares it with the filter's text as a number, a flag or bytes. A slot the lobby has no entry
 * for matches nothing, not even with Ne.
 */
#include "server/store/LobbyFilter.h"

#include <charconv>
#include <cmath>

namespace bg::server {

namespace {

template <class T>
bool Compare(LobbyFilter::Op op, const T& a, const T& b) {
    switch (op) {
        case LobbyFilter::Op::Eq:
            return a == b;
        case LobbyFilter::Op::Ne:
            return a != b;
        case LobbyFilter::Op::Lt:
            return a < b;
        case LobbyFilter::Op::Le:
            return a <= b;
        case LobbyFilter::Op::Gt:
            return a > b;
        case LobbyFilter::Op::Ge:
            return a >= b;
    }
    return false;
}

bool CompareNumbers(LobbyFilter::Op op, const std::string& actual, const std::string& wanted) {
    const auto a = FilterNumber(actual);
    const auto b = FilterNumber(wanted);
    return a && b && Compare(op, *a, *b);
}

bool IsEquality(LobbyFilter::Op op) {
    return op == LobbyFilter::Op::Eq || op == LobbyFilter::Op::Ne;
}

}  // namespace

std::optional<double> FilterNumber(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars accepts "inf" and "nan", hence the finite test. "12a" stops before the end and is
    // refused, as is a leading space or plus sign; "1e3" is 1000.
    if (ec != std::errc() || ptr != end || text.empty() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

bool LobbyFilter::Matches(const Lobby& lobby) const {
    if (field == "availableSlots") {
        return CompareNumbers(op, std::to_string(lobby.AvailableSlots()), value);
    }
    if (field == "maxPlayers") {
        return CompareNumbers(op, std::to_string(lobby.maxPlayers), value);
    }
    if (field == "isLocked") {
        // Any other text, even "TRUE", counts as unlocked; NeedsUnlocked in LobbyIndex.cpp has to
        // read the value the same way.
        const bool wanted = value == "1" || value == "true";
        return Compare(op, lobby.isLocked, wanted);
    }
    if (field == "name") {
        return Compare(op, lobby.name, value);
    }
    const DataEntry* entry = lobby.IndexedEntry(field);
    if (entry == nullptr) {
        return false;
    }
    // With N1 holding "1.10", Eq "1.1" is false but Ge "1.1" is true, since only ordering goes
    // through numbers.
    if (field[0] == 'N' && !IsEquality(op)) {
        return CompareNumbers(op, entry->value, value);
    }
    return Compare(op, entry->value, value);
}

}  // namespace bg::server
