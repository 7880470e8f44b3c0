// MatchButtons: what the buttons of a match on the board ask of the game, beside the markers
// and the back and view buttons: the hint and undo, "Play again", match play's cube panel and
// the finished match's file and its review. Each does nothing where the screen or the match does
// not allow it (a tap that arrives late, for instance).
#pragma once

namespace bg {

class MatchButtons {
public:
    virtual ~MatchButtons() = default;

    // Asks the strong player for the current move; its checker and destination then glow.
    virtual void HintButtonPressed() = 0;
    // The person's last move of the turn back.
    virtual void UndoButtonPressed() = 0;
    // The won match afresh.
    virtual void PlayAgainButtonPressed() = 0;
    // Before a throw: the mover's double or throw, the other's take or pass.
    virtual void DoubleButtonPressed() = 0;
    virtual void RollButtonPressed() = 0;
    virtual void TakeButtonPressed() = 0;
    virtual void PassButtonPressed() = 0;
    // The finished match's file, handed to the user.
    virtual void ExportButtonPressed() = 0;
    // The finished match's review: begun from the end screen, its next page, back to the
    // end screen.
    virtual void ReviewButtonPressed() = 0;
    virtual void ReviewNextPressed() = 0;
    virtual void ReviewClosePressed() = 0;
};

}  // namespace bg
