// Game, match play: the cube before a throw (the mover doubles or throws, the other takes or
// passes: a person on the cube panel, the computer after its pause by its level's cube
// decisions, online the other device by its messages), the between-games card and the next
// game's opening, and the match's end with its final score and the button that saves its
// file. The length is the menus' choice; what match play shows, MatchPlayView's.
#include <algorithm>
#include <string>

#include "engine/AudioSource.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Wait.h"
#include "game/DiceDealing.h"
#include "game/Game.h"
#include "game/LanguageHelper.h"
#include "game/MatchMessenger.h"
#include "game/match/MatchExport.h"

namespace bg {

namespace {

using engine::Wait;

constexpr const char* kMatchFileName = "backgammon-match.mat";
constexpr float kComputerCubePause = 1.0f;
constexpr float kCardSeconds = 3.5f;
constexpr float kCheckersOffSeconds = 1.0f;
constexpr float kNextGameEntryDelay = 0.3f;
constexpr int kWinFontSize = 95;
constexpr int kCardFontSize = 56;

}  // namespace

// ---- Before a throw: the cube ------------------------------------------------------------

// The mover's turn begins: the cube offered first where the mover may and wants to
// (a person chooses on the cube panel, the computer decides), else the throw.
void Game::BeginTurn() {
    if (!match_.MayDouble(match_.MoverSide())) {
        StartMatchSequence(RollDice());
        return;
    }
    if (match_.MoverKind() == PlayerKind::Computer) {
        StartMatchSequence(ComputerTurnStart());
        return;
    }
    // A person here chooses: double, or throw as usual.
    matchPlay_.ShowThrowChoice(
        seams.texts->Format("may double", {std::to_string(2 * match_.cube.Value())}));
    menus_.ShowScreen(Screen::CubeChoice);
}

engine::Task<void> Game::ComputerTurnStart() {
    if (computer_.DecideCube(match_, match_.setup.ComputersLevel()).doubles) {
        co_await Wait(pace_.Seconds(kComputerCubePause));
        match_.Double();
        AwaitAnswer();
        co_return;
    }
    StartMatchSequence(RollDice());
}

void Game::DoubleButtonPressed() {
    if (menus_.Shown() != Screen::CubeChoice || match_.MoverKind() != PlayerKind::Person ||
        !match_.Double()) {
        return;
    }
    if (match_.Online()) {
        seams.messenger->SendCube(CubeMessage{GetIsServer(), CubeMessage::Kind::Double});
    }
    AwaitAnswer();
}

void Game::RollButtonPressed() {
    if (menus_.Shown() != Screen::CubeChoice || match_.phase != MatchPhase::Throw ||
        match_.MoverKind() != PlayerKind::Person) {
        return;
    }
    menus_.ShowScreen(Screen::MatchMoving);
    StartMatchSequence(RollDice());
}

// The answer to a double: a person here on the panel, the computer after its pause;
// the other device's answer comes as its message.
void Game::AwaitAnswer() {
    KeepMatch();
    const int answerer = match_.Answerer();
    const int doubler = 1 - answerer;
    const PlayerKind kind = match_.setup.players[static_cast<std::size_t>(answerer)].kind;
    matchPlay_.ShowAnswerChoice(
        seams.texts->Format("double offered",
                            {hud_.PlateName(doubler + 1), std::to_string(2 * match_.cube.Value())}),
        kind == PlayerKind::Person);
    menus_.ShowScreen(Screen::CubeChoice);
    if (kind == PlayerKind::Computer) {
        StartMatchSequence(ComputerAnswers());
    }
    // The other device's answer comes as its message (DoMultiplayerCube).
}

engine::Task<void> Game::ComputerAnswers() {
    co_await Wait(pace_.Seconds(kComputerCubePause));
    if (computer_.DecideCube(match_, match_.setup.ComputersLevel()).takes) {
        match_.Take();
        AfterTake();
    } else {
        GameEnded(match_.Drop().cue);
    }
}

void Game::TakeButtonPressed() {
    const int answerer = match_.Answerer();
    if (answerer < 0 ||
        match_.setup.players[static_cast<std::size_t>(answerer)].kind != PlayerKind::Person ||
        !match_.Take()) {
        return;
    }
    if (match_.Online()) {
        seams.messenger->SendCube(CubeMessage{GetIsServer(), CubeMessage::Kind::Take});
    }
    AfterTake();
}

void Game::PassButtonPressed() {
    const int answerer = match_.Answerer();
    if (answerer < 0 ||
        match_.setup.players[static_cast<std::size_t>(answerer)].kind != PlayerKind::Person) {
        return;
    }
    const Outcome passed = match_.Drop();
    if (!passed) {
        return;
    }
    if (match_.Online()) {
        seams.messenger->SendCube(CubeMessage{GetIsServer(), CubeMessage::Kind::Pass});
    }
    GameEnded(passed.cue);
}

// After a take: the doubler throws (on this device, or the other device does).
void Game::AfterTake() {
    menus_.ShowScreen(Screen::MatchMoving);
    KeepMatch();
    if (match_.phase == MatchPhase::Throw) {
        StartMatchSequence(RollDice());  // the doubler throws here
    } else if (const auto held = match_.TakeHeldThrow()) {
        StageOpponentThrow(*held);  // the other device's throw came with its double's answer
    }
}

// ---- The other device's cube and score -----------------------------------------------------

void Game::DoMultiplayerCube(const CubeMessage& m) {
    if (m.fromHost == GetIsServer()) {
        return;  // this device's own
    }
    const RemoteDecision decision =
        m.kind == CubeMessage::Kind::Double ? match_.ReceiveDouble() : match_.ReceiveAnswer();
    if (decision.verdict != RemoteVerdict::Play) {
        if (!decision.reason.empty()) {
            engine::Log::Info(decision.reason);
        }
        return;
    }
    switch (m.kind) {
        case CubeMessage::Kind::Double:
            match_.Double();
            AwaitAnswer();
            break;
        case CubeMessage::Kind::Take:
            match_.Take();
            AfterTake();
            break;
        case CubeMessage::Kind::Pass:
            GameEnded(match_.Drop().cue);
            break;
    }
}

void Game::DoMultiplayerScore(const ScoreMessage& m) {
    const auto& lengths = MatchSetup::kLengths;
    if (GetIsServer() || std::find(lengths.begin(), lengths.end(), m.length) == lengths.end()) {
        engine::Log::Info("Ignoring a score message of a match to " + std::to_string(m.length));
        return;
    }
    if (!playing_) {
        menus_.HearHostsLength(m.length);  // the match about to start
        return;
    }
    if (m.length != match_.score.Length() || m.points != match_.score.Score()) {
        engine::Log::Error("The other device's score " + std::to_string(m.points[0]) + "-" +
                           std::to_string(m.points[1]) + " to " + std::to_string(m.length) +
                           " is not this match's: it broke the rules, the match is left");
        seams.dealing->ReportBrokenRules();
    }
}

// ---- The end of a game and of the match ------------------------------------------------

// A game has ended (`cue` GameOver or Won): the between-games card and the next game,
// or the match's end screen.
void Game::GameEnded(Cue cue) {
    KeepMatch();  // a match won is forgotten
    board_.cupAndDice.HideAll();
    if (cue == Cue::Won) {
        ShowMatchOver();
        return;
    }
    StartMatchSequence(BetweenGames());
}

engine::Task<void> Game::BetweenGames() {
    hud_.finishSound->Play();
    hud_.HidePlates();
    const GameResult& result = *match_.lastGame;
    hud_.ShowEndScreen(
        seams.texts->Format(result.points == 1 ? "wins one point" : "wins points",
                            {hud_.PlateName(result.winner + 1), std::to_string(result.points)}),
        kCardFontSize);
    menus_.ShowScreen(Screen::GameOverCard);
    co_await Wait(pace_.Seconds(kCardSeconds));

    // The checkers leave the board, and the next game's come on.
    menus_.ShowScreen(Screen::Opening);
    board_.LeaveBoard();
    MoveCheckers(false, 0.0f);
    co_await Wait(pace_.Seconds(kCheckersOffSeconds));
    if (match_.Online() && GetIsServer()) {
        seams.messenger->SendScore(ScoreMessage{match_.score.Length(), match_.score.Score()});
    }
    match_.NextGame();
    KeepMatch();
    board_.PlaceCheckersForMatch();
    MoveCheckers(true, pace_.Seconds(kNextGameEntryDelay));
}

void Game::ShowMatchOver() {
    hud_.finishSound->Play();
    hud_.HidePlates();
    menus_.ShowScreen(Screen::MatchWon);
    hud_.ShowEndScreen(seams.texts->JoinPhrases(hud_.PlateName(match_.winner + 1),
                                                seams.texts->GetTextValue("wins")),
                       kWinFontSize);
    matchPlay_.HideExportNotice();
    if (match_.Online()) {
        seams.dealing->EndDealing();
    }
}

void Game::ExportButtonPressed() {
    if (menus_.Shown() != Screen::MatchWon) {
        return;
    }
    const platform::HandedDocument handed =
        GetScene().System().HandToUser(kMatchFileName, MatchFileOf(match_));
    matchPlay_.ShowExportNotice(handed.kept ? seams.texts->Format("match saved", {handed.where})
                                            : seams.texts->GetTextValue("save failed"));
}

}  // namespace bg
