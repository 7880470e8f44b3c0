// MatchKeeper: keeps the match being played on this device in the save store, so that the
// next start goes straight back into it after the app was closed or killed at any moment.
// The game hands it the match after every throw and every checker move (and at the start);
// a match that is over, or left, is forgotten. Only a match resting where the flow waits
// (a throw due, moves listed, a turn over, a double awaiting its answer, the card between two
// games) is ever saved, so a restored match never holds a half-made move.
//
// Loading refuses, logs in one line and sets aside (SaveSlot) whatever cannot be gone back
// into: a damaged, cut or other-version document, a match the rules refuse, an online one,
// one that is over or caught between two steps.
#pragma once

#include <optional>
#include <string>

#include "game/match/Match.h"
#include "game/save/SaveSlot.h"
#include "game/save/SavedMatch.h"
#include "platform/SaveStore.h"

namespace bg {

class MatchKeeper {
public:
    // The document's name in the store.
    static constexpr const char* kDocument = "match";

    explicit MatchKeeper(platform::SaveStore& store);

    // The match an earlier run saved, when there is one to go back into.
    std::optional<SavedMatch> Load();
    // Saves `match` at `speed` when it is one to go back into; forgets it once it is over.
    void Keep(const Match& match, AnimationSpeed speed);
    // The match was left: nothing to go back into.
    void Forget();

    // Why `match` cannot be gone back into; empty when it can.
    static std::string NotResumable(const Match& match);

private:
    SaveSlot slot_;
};

}  // namespace bg
