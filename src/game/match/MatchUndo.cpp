// Match, taking a move back: not an action either, it takes the mover's last move of the
// turn out of the record, as if it had never been chosen, so the record still replays to
// the match as it stands.
#include <variant>

#include "game/match/Match.h"

namespace bg {

bool Match::CanUndo() const {
    if (Online() || MoverKind() != PlayerKind::Person || history.empty()) {
        return false;
    }
    if (phase != MatchPhase::Choose && phase != MatchPhase::TurnOver) {
        return false;
    }
    const Decision& last = history.back();
    return last.turn == turn && last.side == MoverSide();
}

Outcome Match::Undo() {
    if (!CanUndo()) {
        return Outcome{Cue::Refused, "no move of this turn can be taken back", {}};
    }
    const Decision last = history.back();
    history.pop_back();
    // The record from the move on (the move and its finish) goes: replaying what is left
    // stops just before the move was chosen.
    for (std::size_t i = actions_.size(); i-- > 0;) {
        if (std::holds_alternative<MoveAction>(actions_[i])) {
            actions_.resize(i);
            break;
        }
    }
    boardRep = last.board;
    diceValues = last.dice;
    diceLeft = last.diceLeft;
    // The move before it (of any turn) was the last one carried out.
    currentMove = history.empty() ? Move{-1, -1, false, {}, MoveType::Move} : history.back().move;
    return List(diceLeft);
}

}  // namespace bg
