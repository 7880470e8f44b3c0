// MatchHud: what a match shows over the board. The two name plates (each pops up for its
// side's throw), the end screen with the winner or who left and the "dice verified" mark, the
// trophy, the back, view and hint buttons, the emoji controls and both bubbles of an online
// match, and the turn feedback (pips, used dice, the no-move notice).
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "game/FreeSpot.h"
#include "game/GameConnections.h"
#include "game/Pace.h"
#include "game/TurnFeedback.h"

namespace bg::engine {
class AudioSource;
class Component;
class Label;
class SceneObject;
}  // namespace bg::engine

namespace bg {

class BoardView;
class DiceCup;
class Match;

class MatchHud {
public:
    // The emoji bubbles' animation: each grows, holds and shrinks.
    struct Bubbles {
        std::array<int, 2> emojiState{2, 2};  // 0 growing, 1 holding, 2 shrinking or hidden
        std::array<float, 2> emojiTimer{1.0f, 1.0f};
    };

    MatchHud(engine::Component& host, const Pace& pace, const GameConnections& seams);

    // ---- Scene references (set by the scene builders)
    engine::SceneObject* nameBack1 = nullptr;  // name plates; child 0 holds the name label
    engine::SceneObject* nameBack2 = nullptr;
    engine::SceneObject* endScreen = nullptr;
    engine::Label* endText = nullptr;  // on the end screen's card: the winner, or who left
    // The end screen's small "dice verified" mark (child 0 holds its Label), shown once an
    // online match's deals have all been checked.
    engine::SceneObject* diceVerifiedMark = nullptr;
    engine::SceneObject* trophy = nullptr;
    engine::SceneObject* backButton = nullptr;
    engine::SceneObject* viewButton = nullptr;
    engine::SceneObject* hintButton = nullptr;  // a match here: the strong player's hint
    // Beside the hint: takes back the person's last move of the turn (a match here). Its
    // caption says so in the player's language.
    engine::SceneObject* undoButton = nullptr;
    engine::Label* undoCaption = nullptr;
    // On the end screen of a won match: the same match again (child 0 holds its Label).
    engine::SceneObject* playAgainButton = nullptr;
    std::vector<engine::SceneObject*> emojiButtons;  // 0 opens the choice, k sends emoji k-1
    std::array<engine::SceneObject*, 2> emoji{};     // bubbles (with an Image): 0 theirs, 1 own
    std::vector<std::string> emojiSprites;
    engine::AudioSource* finishSound = nullptr;
    engine::AudioSource* emojiSound = nullptr;
    TurnFeedback feedback;

    const Bubbles& Emojis() const { return bubbles_; }

    // ---- The name plates (player 1 or 2)
    void SetPlayerName(int player, const std::string& n);
    std::string PlateName(int player) const;
    engine::SceneObject* Plate(int player) const { return player == 1 ? nameBack1 : nameBack2; }
    // At a match start: which plate stands left where both fit along the top edge (the
    // joining device sees them the other way round), and player 2's plates facing across
    // the device when two share it.
    void PreparePlates(bool client, bool twoHere);
    // The mover's plate pops up for its throw; it shrinks again a second after the cup lands.
    void PopPlate(int side);
    void ShrinkPlateAfterLanding(int side);
    // Player 1 has won the opening roll: its plate pops up and away again.
    void PopPlateAway();
    // The plates shrink away (a match left) or vanish (a match won).
    void ShrinkPlates();
    void HidePlates();

    // The undo button, outside the screen table: through the pause of a change of turn.
    void ShowUndo(bool shown);
    // The back button, outside the screen table: while the other device is awaited, even
    // in the opening, the player may leave.
    void ShowBack();

    // ---- The end of a match
    // The end screen with `message`, without the dice mark (shown later, when earned).
    void ShowEndScreen(const std::string& message, int fontSize);
    void ShowDiceVerified();
    // The caption of the end screen's "Play again" (online, once pressed: who is awaited).
    void SetPlayAgainCaption(const std::string& caption);

    // ---- Emojis
    void EmojiButtonPressed(int index);
    // Emoji `emojiIndex` on bubble `player` (0 the opponent's, 1 this device's own); a number
    // without a picture is ignored.
    void ShowEmoji(int player, int emojiIndex);
    // The emoji button and both bubbles of an online match; the choice closed.
    void EnableEmojis(bool enable);
    void ShowEmojiOptions(bool show);
    void UpdateEmojis(float dt);

    // Each frame during a match: the turn feedback, kept off the controls and `alsoKeepOff`;
    // then the name plates and the no-move notice, placed where they cover nothing on
    // `board`.
    void UpdateFeedback(float dt, const Match& match, const BoardView& board, bool hintMayShow,
                        std::span<const TurnFeedback::KeepOff> alsoKeepOff);

private:
    // The name plates along the top edge, and the mover's notice beside its name or pips.
    void PlaceNamePlates();
    void PlaceNoMoveNotice(int mover, const BoardView& board);
    feedback::Spot TopPlace(int player) const;
    // Where no place off the playing area is clear for the notice: the clear place on it
    // nearest `by`, off every checker, die and the cup seen.
    std::optional<feedback::Spot> NoticeSpotOnBoard(const feedback::Box& by, int mover,
                                                    const BoardView& board);

    engine::Component& host_;
    const Pace& pace_;
    const GameConnections& seams_;
    Bubbles bubbles_;
    bool client_ = false;                         // the joining device: plate 1 on the right
    std::vector<TurnFeedback::KeepOff> keepOff_;  // what the pip plates keep off this frame
    // What the name plates keep off (those nodes, the pip plates and the cup's ways), then
    // the notice (the name plates too); and what the notice keeps off on the playing area
    // (the pieces seen instead of the cup's ways). All keep their memory.
    std::vector<feedback::Box> avoid_;
    std::vector<feedback::Box> avoidOnBoard_;
    std::size_t controls_ = 0;  // the controls and pip plates that come first in avoid_
    feedback::Surroundings around_;
    std::array<feedback::SpotMemo, 3> placed_;  // the two name plates and the notice
    feedback::SpotMemo noticeOnBoard_;
    std::array<engine::Vec2, 2> fullSizes_{};  // a name plate's and the notice's, as built
};

}  // namespace bg
