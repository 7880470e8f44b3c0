/*
 * Stores one online match as text in a save slot and reads it back, refusing with a reason
 * whatever does not parse, is not online or is already over.
 */
#include "game/online/OnlineMatchKeeper.h"

#include "game/match/MatchText.h"
#include "online/KeptText.h"

namespace bg {

OnlineMatchKeeper::OnlineMatchKeeper(platform::SaveStore& store)
    : slot_(store, kDocument, "online match") {}

std::optional<KeptOnlineMatch> OnlineMatchKeeper::Load() {
    const std::optional<std::string> payload = slot_.Load();
    if (!payload) {
        return std::nullopt;
    }
    try {
        KeptOnlineMatch kept = OnlineMatchText::Parse(*payload);
        const Match& match = kept.game.kept.match;
        if (!match.Online() || match.Over()) {
            slot_.Refuse(match.Online() ? "a match that is over" : "not an online match");
            return std::nullopt;
        }
        // Lets a later `Forget` remove a document that an earlier run wrote.
        kept_ = true;
        return kept;
    } catch (const KeptTextError& error) {
        slot_.Refuse(error.what());
    } catch (const MatchTextError& error) {
        slot_.Refuse(error.what());
    }
    return std::nullopt;
}

void OnlineMatchKeeper::Keep(const KeptOnlineMatch& kept) {
    // A failed store keeps the flag as it was, since an earlier document may still be there for
    // `Forget` to clear.
    kept_ = slot_.Store(OnlineMatchText::Write(kept)) || kept_;
}

void OnlineMatchKeeper::Forget() {
    if (kept_) {
        slot_.Clear();
        kept_ = false;
    }
}

}  // namespace bg
