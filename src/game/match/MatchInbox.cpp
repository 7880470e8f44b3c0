// Match, the remote inbox: what the other device of an online match sends (its throws,
// moves, doubles and answers), played at once, held until this board is ready for it, or
// ignored, and handed back once the board is ready.
#include <string>
#include <utility>

#include "game/match/Match.h"

namespace bg {

RemoteDecision Match::ReceiveMove(int index) {
    if (!Online() || Over()) {
        return {};  // a match that is over (or was left) takes no more moves
    }
    // Moves behind a throw held here, or sent while the opening roll is still being decided
    // here, belong to the other side's coming turn.
    const bool forComingTurn = firstRoll || held.pendingDice.has_value();
    if (MoverKind() == PlayerKind::Person && !forComingTurn) {
        return {};  // arrived during this device's own turn
    }
    if (!RemoteMoveExpected() || forComingTurn) {
        // The throw or the previous move is still being shown here, so the list the index
        // refers to does not exist yet: the move is played once it does.
        held.pendingMoves.push_back(index);
        return {RemoteVerdict::Hold, {}};
    }
    if (index < 0 || index >= static_cast<int>(validMoves.size())) {
        return {RemoteVerdict::Ignore, "Ignoring malformed move message: move " +
                                           std::to_string(index) + " of " +
                                           std::to_string(validMoves.size()) + " listed"};
    }
    return {RemoteVerdict::Play, {}};
}

RemoteDecision Match::ReceiveThrow(const std::array<int, 2>& dice) const {
    // Between games the next game's opening die may come before this device has begun it.
    const bool betweenGames = phase == MatchPhase::GameOver;
    if (!Online() || Over() || phase == MatchPhase::CubeOffered ||
        (MoverKind() == PlayerKind::Remote && !betweenGames)) {
        return {};  // over, a double is being answered, or the other device is moving
    }
    const std::string thrown = std::to_string(dice[0]) + " " + std::to_string(dice[1]);
    if (held.pendingDice) {
        // One throw a turn: the one that came first is played.
        return {RemoteVerdict::Ignore, "Ignoring a second dice message for one turn: " + thrown};
    }
    if (!ThrowFits(dice)) {
        return {RemoteVerdict::Ignore, "Ignoring malformed dice message: " + thrown};
    }
    return {RemoteVerdict::Play, {}};
}

RemoteVerdict Match::HoldOrStageThrow(const std::array<int, 2>& dice) {
    if (OwnTurnShown() || phase == MatchPhase::GameOver) {
        // This device's last move or its change of turn is still being shown: throwing now
        // would hand the board to the other side while that move is still to be applied.
        held.pendingDice = dice;
        return RemoteVerdict::Hold;
    }
    return RemoteVerdict::Play;
}

std::optional<std::array<int, 2>> Match::TakeHeldThrow() {
    if (phase != MatchPhase::AwaitingRemoteThrow) {
        return std::nullopt;
    }
    const std::optional<std::array<int, 2>> dice = std::exchange(held.pendingDice, std::nullopt);
    // Held in the opening roll, a die not thrown no longer fits once the opening is over.
    return dice && ThrowFits(*dice) ? dice : std::nullopt;
}

std::optional<int> Match::TakeHeldMove() {
    if (!RemoteMoveExpected() || held.pendingMoves.empty()) {
        return std::nullopt;
    }
    const int index = held.pendingMoves.front();
    held.pendingMoves.erase(held.pendingMoves.begin());
    return index;
}

RemoteDecision Match::ReceiveDouble() {
    if (!Online() || Over()) {
        return {};
    }
    const int remote = setup.players[0].kind == PlayerKind::Remote ? 0 : 1;
    if (held.pendingDouble) {
        return {RemoteVerdict::Ignore, "Ignoring a second double for one turn"};
    }
    if (OwnTurnShown() && !firstRoll) {
        // This device's last move or its change of turn is still being shown: the double
        // is for the throw that follows it.
        if (const CubeRefusal refusal = cube.CanDouble(remote, remote, score);
            refusal != CubeRefusal::None) {
            return {RemoteVerdict::Ignore,
                    std::string("Ignoring a double the rules refuse: ") + CubeRefusalText(refusal)};
        }
        held.pendingDouble = true;
        return {RemoteVerdict::Hold, {}};
    }
    if (SideAboutToThrow() != remote) {
        return {RemoteVerdict::Ignore, "Ignoring a double while no throw of the other side is due"};
    }
    if (const CubeRefusal refusal = cube.CanDouble(remote, remote, score);
        refusal != CubeRefusal::None) {
        return {RemoteVerdict::Ignore,
                std::string("Ignoring a double the rules refuse: ") + CubeRefusalText(refusal)};
    }
    return {RemoteVerdict::Play, {}};
}

bool Match::TakeHeldDouble() {
    if (!held.pendingDouble || phase != MatchPhase::AwaitingRemoteThrow) {
        return false;
    }
    held.pendingDouble = false;
    return MayDouble(SideAboutToThrow());
}

RemoteDecision Match::ReceiveAnswer() const {
    const int remote = setup.players[0].kind == PlayerKind::Remote ? 0 : 1;
    if (!Online() || phase != MatchPhase::CubeOffered || Answerer() != remote) {
        return {RemoteVerdict::Ignore, "Ignoring an answer to no double of this device"};
    }
    return {RemoteVerdict::Play, {}};
}

}  // namespace bg
