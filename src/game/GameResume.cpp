// Game, a match that survives the app: a match played here is kept (MatchKeeper) after its
// start, every throw and every move, and the next start goes straight back into it: the
// board, the dice at rest, whose turn, the names, the level and the speed, and the flow
// carries on from where it rested. Also taking a person's move of the turn back, and
// playing the same match again from its end screen.
#include <cmath>
#include <limits>
#include <utility>

#include "engine/Easing.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Tweens.h"
#include "game/Game.h"
#include "game/save/MatchKeeper.h"

namespace bg {

namespace {

using engine::Vec3;

constexpr float kTakeBackSeconds = 0.3f;  // a checker taken back flies to its place

}  // namespace

// ---- Kept across runs ---------------------------------------------------------------------

void Game::LoadSavedMatch() {
    if (saveStore == nullptr) {
        return;
    }
    keeper_ = std::make_unique<MatchKeeper>(*saveStore);
    onDiceStaged.Subscribe([this] { KeepMatch(); });
    onMoveFinished.Subscribe([this] { KeepMatch(); });
    if (std::optional<SavedMatch> saved = keeper_->Load()) {
        ResumeMatch(std::move(*saved));
    }
}

void Game::KeepMatch() {
    if (keeper_ != nullptr && !match_.Online()) {
        keeper_->Keep(match_, pace_.speed);
    }
}

void Game::ResumeMatch(SavedMatch saved) {
    match_ = std::move(saved.match);
    pace_.speed = saved.speed;
    choice_.gameOption = match_.setup.gameOption;
    choice_.isLan = match_.setup.isLan;
    ShowScreen(Screen::Opening);  // the menu's objects go, the match's come
    ShowScreen(Screen::MatchMoving);
    playing_ = true;
    layout_.back2Menu = false;
    ArrangeMatchView(match_.setup.gameOption, false, 0.0f);
    OpenLidAtOnce();
    SetPlayerName(1, match_.setup.players[0].name);
    SetPlayerName(2, match_.setup.players[1].name);
    for (engine::SceneObject* plate : {nameBack1, nameBack2}) {
        plate->transform.localScale = {0.0f, 0.0f, 1.0f};  // they pop up with the next throw
        plate->SetActive(true);
    }
    PlaceCheckersOn(match_.boardRep);
    ShowDiceAtRest();
    switch (match_.phase) {
        case MatchPhase::Throw:
            StartMatchSequence(RollDice());
            break;
        case MatchPhase::Choose:
            HighlightValidMoves();  // the person's markers, or the computer's move
            break;
        default:  // a turn over: the change of turn shows next
            StartMatchSequence(SwitchPlayer());
            break;
    }
}

void Game::PlaceCheckersOn(const Board& board) {
    for (auto& point : layout_.allCheckers) {
        point.fill(nullptr);
    }
    for (auto& side : layout_.barCheckers) {
        side.fill(nullptr);
    }
    // Each side's checkers in order: its points from 0 up, then the bar, then the tray.
    for (int side = 0; side < 2; ++side) {
        const bool player1 = side == 0;
        const auto& checkers = player1 ? layout_.checkersWhite : layout_.checkersBlack;
        std::size_t next = 0;
        auto place = [&](Vec3 position) {
            engine::SceneObject* checker = checkers[next++];
            checker->transform.SetPosition(position);
            return checker;
        };
        for (int p = 0; p < kPoints; ++p) {
            const int count = player1 ? board.points[p] : -board.points[p];
            for (int k = 0; k < count; ++k) {
                layout_.allCheckers[p][k] = place(GetPosition(p, k));
            }
        }
        for (int k = 0; k < board.checkersOnBar[side]; ++k) {
            layout_.barCheckers[side][k] = place(GetBarPos(player1, k));
        }
        for (int k = 0; k < board.bearCount[side]; ++k) {
            place(GetBearPos(player1, k));
        }
    }
    for (engine::Progress& pair : layout_.initialPosValue) {
        pair.value = 1.0f;  // no pair flies in
    }
    ShowCheckers(true);
}

// ---- Taking a move back ---------------------------------------------------------------------

void Game::UndoButtonPressed() {
    if (!match_.CanUndo() || flight_.Travelling()) {
        return;
    }
    const Decision undone = match_.history.back();
    // The change of turn waiting after the last move, and the buttons of the choice.
    StopMatchSequences();
    DestroyHighlights(true, true);
    markers_.selectedCheckerIndex = -1;
    match_.Undo();
    TakeBackChecker(undone);
    KeepMatch();
    HighlightValidMoves();
}

void Game::TakeBackChecker(const Decision& undone) {
    const Board& before = undone.board;
    const Move& move = undone.move;
    const int s = undone.side;
    const bool player1 = s == 0;
    const int to = move.moveToPosition;
    engine::Tweens& tweens = GetScene().GetTweens();
    auto fly = [&](engine::SceneObject& checker, Vec3 place) {
        tweens.Move(checker, place, pace_.Seconds(kTakeBackSeconds), engine::Easing::InOutSine);
    };

    // The checker that moved: on its destination (in the slot FinishedMove gave it) or in
    // the tray, where a bear-off put it in the next free place.
    engine::SceneObject* moved = nullptr;
    if (move.moveType == MoveType::Bear) {
        const Vec3 trayPlace = GetBearPos(player1, before.bearCount[s]);
        float nearest = std::numeric_limits<float>::max();
        for (engine::SceneObject* checker :
             player1 ? layout_.checkersWhite : layout_.checkersBlack) {
            const Vec3 d = checker->transform.Position() - trayPlace;
            const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
            if (distance < nearest) {
                nearest = distance;
                moved = checker;
            }
        }
    } else {
        moved = layout_.allCheckers[to][move.isHit ? 0 : std::abs(before.points[to])];
    }
    if (move.moveType == MoveType::OffBar) {
        const int place = before.checkersOnBar[s] - 1;
        layout_.barCheckers[s][place] = moved;
        fly(*moved, GetBarPos(player1, place));
    } else {
        const int from = move.checkerIndex;
        const int slot = std::abs(before.points[from]) - 1;
        layout_.allCheckers[from][slot] = moved;
        fly(*moved, GetPosition(from, slot));
    }
    if (move.isHit) {
        // The hit checker comes back from the bar's last place to the destination.
        const int o = 1 - s;
        engine::SceneObject* hit = layout_.barCheckers[o][before.checkersOnBar[o]];
        layout_.allCheckers[to][0] = hit;
        fly(*hit, GetPosition(to, 0));
    }
}

// ---- The same match again -----------------------------------------------------------------

void Game::PlayAgainButtonPressed() {
    if (!playing_ || match_.phase != MatchPhase::Won || match_.Online()) {
        return;
    }
    for (engine::SceneObject* die : dice) {
        SetShown(die, false);
    }
    ShowScreen(Screen::Starting);
    StartSequence(StartAfterInterstitial());
}

}  // namespace bg
