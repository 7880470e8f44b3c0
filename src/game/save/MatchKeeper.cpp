/*
 * Decides which matches are written to the save slot and which loaded ones may be played on. Keep
 * and Load both ask NotResumable, so a match is held to the same test on its way in and on its way
 * out. The slot handles the envelope, the setting aside and the logging.
 */
#include "game/save/MatchKeeper.h"

#include "game/match/MatchText.h"

namespace bg {

MatchKeeper::MatchKeeper(platform::SaveStore& store) : slot_(store, kDocument, "match") {}

std::string MatchKeeper::NotResumable(const Match& match) {
    if (match.Online()) {
        return "an online match";
    }
    switch (match.phase) {
        case MatchPhase::Throw:
        case MatchPhase::Choose:
        case MatchPhase::TurnOver:
        case MatchPhase::CubeOffered:
        case MatchPhase::GameOver:
            return "";
        case MatchPhase::NotStarted:
        case MatchPhase::Won:
        case MatchPhase::Left:
            return "a match that is over";
        // A phase not listed above lands here and is neither saved nor loaded until it is given a
        // case.
        default:
            return "a match caught between two steps";
    }
}

std::optional<SavedMatch> MatchKeeper::Load() {
    const std::optional<std::string> payload = slot_.Load();
    if (!payload) {
        return std::nullopt;
    }
    try {
        SavedMatch saved = SavedMatchText::Parse(*payload);
        // Text that parses can still hold a match that cannot be resumed, so it is refused here
        // like a damaged one.
        if (const std::string why = NotResumable(saved.match); !why.empty()) {
            slot_.Refuse(why);
            return std::nullopt;
        }
        return saved;
    } catch (const MatchTextError& error) {
        slot_.Refuse(error.what());
        return std::nullopt;
    }
}

void MatchKeeper::Keep(const Match& match, AnimationSpeed speed) {
    if (match.Over()) {
        slot_.Clear();
        return;
    }
    // An online match, or one between two steps, writes nothing, and the document stored earlier
    // stays as it is.
    if (NotResumable(match).empty()) {
        slot_.Store(SavedMatchText::Write(SavedMatch{match, speed}));
    }
}

void MatchKeeper::Forget() {
    slot_.Clear();
}

}  // namespace bg
