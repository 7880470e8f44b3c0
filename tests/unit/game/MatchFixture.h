// The game's whole scene on the headless platform (no online services), stepped frame by
// frame at 60 Hz on the manual clock. Matches start from the menu's buttons; helpers arrange
// positions, read the registry and tap the markers.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "GameTestAccess.h"
#include "backends/desktop/FriBidiShaper.h"
#include "backends/headless/HeadlessApp.h"
#include "backends/headless/LogCapture.h"
#include "engine/SceneObject.h"
#include "game/DiceDealing.h"
#include "game/Game.h"
#include "game/LanguageHelper.h"
#include "game/MatchMessenger.h"
#include "game/OnlineSession.h"
#include "game/online/MessageText.h"
#include "rules/Board.h"

namespace bg::testing {

// The other device, the relay and the session as seen by Game: records what is sent, each as
// its wire text after its kind; hands out the deals a test queued for the other device's
// throws.
class RecordingMessenger : public MatchMessenger, public DiceDealing, public OnlineSession {
public:
    void StartSession(bool isLan, const std::string& code, int matchLength) override {
        sent.push_back(std::string("start ") + (isLan ? "private " : "open ") + code +
                       (matchLength > 1 ? " to " + std::to_string(matchLength) : ""));
    }
    void LeaveSession() override { sent.push_back("leave"); }
    void RequestDice() override { sent.push_back("request dice"); }
    std::optional<std::array<int, 2>> TakeOpponentDice() override {
        if (opponentDeals.empty()) {
            return std::nullopt;
        }
        const std::array<int, 2> deal = opponentDeals.front();
        opponentDeals.erase(opponentDeals.begin());
        return deal;
    }
    void ReportBrokenRules() override { sent.push_back("broke the rules"); }
    void EndDealing() override { sent.push_back("end dealing"); }
    void SendDice(const DiceMessage& dice) override {
        sent.push_back("dice " + MessageText::Dice(dice));
    }
    void SendMove(const MoveMessage& move) override {
        sent.push_back("move " + MessageText::Move(move));
    }
    void SendCube(const CubeMessage& cube) override {
        sent.push_back("cube " + MessageText::Cube(cube));
    }
    void SendScore(const ScoreMessage& score) override {
        sent.push_back("score " + MessageText::Score(score));
    }
    void SendEmoji(int emojiIndex) override {
        sent.push_back("emoji " + std::to_string(emojiIndex));
    }
    void SendServerReady() override { sent.push_back("server ready"); }
    void SendClientReady() override { sent.push_back("client ready"); }
    bool IsServer() const override {
        ++asked;
        return server;
    }
    void KeepMatchesIn(platform::SaveStore&) override {}
    bool PlayAgain() override { return false; }
    bool server = false;
    std::vector<std::array<int, 2>> opponentDeals;
    std::vector<std::string> sent;
    mutable int asked = 0;
};

// The message a wire text carries, as the online match component hands it to Game.
DiceMessage DiceFrom(std::string_view text);
MoveMessage MoveFrom(std::string_view text);

class MatchFixture : public ::testing::Test {
protected:
    // Frames from StartGame to the first throw: 1.2 s delay, 15 pairs 1/30 s apart, 1 s.
    static constexpr int kFramesToFirstThrow = 162;
    static constexpr int kFramesPerSecond = 60;

    MatchFixture();
    // The same, with `saves` as the game's save store: a start goes back into what it holds.
    explicit MatchFixture(platform::SaveStore* saves);

    // Starts a local match from the menu, at `speed` chosen on the setup screen, and steps
    // until its first throw begins.
    void StartMatch(Game::GameType type, std::uint32_t seed,
                    AnimationSpeed speed = AnimationSpeed::Normal);
    // Starts a match and stops its first throw at once: the board is then set up by hand.
    void StartQuietMatch(Game::GameType type, AnimationSpeed speed = AnimationSpeed::Normal);
    void StopMatchSequencesAndHideCup();
    // Makes `other` the game's other device, relay and session, as in an online match.
    void ConnectTo(RecordingMessenger& other) {
        game->seams.messenger = &other;
        game->seams.dealing = &other;
        game->seams.session = &other;
    }
    // Replaces the position: the board, the checker objects and the registry, consistently.
    void Arrange(const Board& board);
    // Stages a throw of these values for the side to move without animating it: the moves
    // are listed and handed on as after a real throw.
    void GiveDice(int die0, int die1);

    void Step(int frames = 1) { app.Step(frames); }
    // Frames of the scene alone (nothing drawn), for long runs.
    void StepScene(int frames = 1);
    // Taps where the object's tap area shows on screen, handled at once (no frame runs).
    void TapNow(const engine::SceneObject& object);
    template <typename Predicate>
    int StepUntil(Predicate done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) {
                return i;
            }
            app.Step();
        }
        return done() ? maxFrames : -1;
    }

    // Plays `move` (one of validMoves) and steps until it is applied; returns the frames.
    int PlayMove(const Move& move);
    // The listed move from `from` to `to`; fails the test when there is none.
    const Move& FindMove(int from, int to) const;

    // Every registered checker stands at its slot, every object is registered once (or lies
    // in its side's tray when borne off), and the colours match the board's sides.
    ::testing::AssertionResult RegistryConsistent() const;

    std::vector<engine::SceneObject*> ShownCheckerMarkers() const;
    bool Travelling() const { return game->BoardScene().Flight().Travelling(); }
    bool ArrowShown() const;
    int PlaysOf(const char* clip);
    // Taps a random marker that a player could tap now; false when there is none.
    bool TapRandomMarker(std::mt19937& rng);

    const platform::desktop::FriBidiShaper shaper;
    LanguageHelper texts;
    platform::HeadlessApp app;
    platform::LogCapture log;
    Game* game = nullptr;
    engine::SceneObject* backButton = nullptr;
    engine::SceneObject* viewButton = nullptr;
};

}  // namespace bg::testing
