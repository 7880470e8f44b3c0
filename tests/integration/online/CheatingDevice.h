#pragma once
// A modified client for the tests: the real game and session of a GameDevice, but what the
// relay deals it reaches its game through this controller, which cheats with it. Everything
// else passes through to the game unchanged.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "GameDevice.h"
#include "game/MatchController.h"

namespace bg::testing {

class CheatingDevice : public MatchController {
public:
    enum class Cheat {
        LoadedDice,   // throws 6-6 whatever it was dealt
        BestOfFive,   // asks for five deals a throw and throws the highest
        ExtraDeals,   // asks for four more deals a throw (40 in all), but throws its own
        EarlyReveal,  // has the relay reveal the seed at its first throw after the opening
        DealsAhead,   // asks for its next throw's deal during its own turn, and throws that
    };

    CheatingDevice(GameDevice& device, Cheat cheat);

    void DiceDealt(int die0, int die1) override;

    void SetMessage(const std::string& message) override { game_.Controller().SetMessage(message); }
    void ShowErrorMessage(const std::string& s) override { game_.Controller().ShowErrorMessage(s); }
    void SetPlayerName(int player, const std::string& n) override {
        game_.Controller().SetPlayerName(player, n);
    }
    void ShowJoinCode(const std::string& joinCode) override {
        game_.Controller().ShowJoinCode(joinCode);
    }
    void ShowEmoji(int player, int emojiIndex) override {
        game_.Controller().ShowEmoji(player, emojiIndex);
    }
    void StartGame() override { game_.Controller().StartGame(); }
    void StartFirstDiceRoll() override { game_.Controller().StartFirstDiceRoll(); }
    void DoMultiplayerDice(const DiceMessage& m) override {
        game_.Controller().DoMultiplayerDice(m);
    }
    void DoMultiplayerMove(const MoveMessage& m) override {
        game_.Controller().DoMultiplayerMove(m);
    }
    void DoMultiplayerCube(const CubeMessage& m) override {
        game_.Controller().DoMultiplayerCube(m);
    }
    void DoMultiplayerScore(const ScoreMessage& m) override {
        game_.Controller().DoMultiplayerScore(m);
    }
    void LeaveGame(int p) override { game_.Controller().LeaveGame(p); }
    bool IsGameFinished() const override { return game_.Controller().IsGameFinished(); }
    void BackButtonPressed() override { game_.Controller().BackButtonPressed(); }
    bool MatchInPlay() const override { return game_.Controller().MatchInPlay(); }
    void OpponentAway(double graceSeconds) override {
        game_.Controller().OpponentAway(graceSeconds);
    }
    void OpponentBack() override { game_.Controller().OpponentBack(); }
    void ShowDiceVerified() override { game_.Controller().ShowDiceVerified(); }
    void ShowRulesBroken() override { game_.Controller().ShowRulesBroken(); }
    std::optional<SavedOnlineMatch> OnlineMatchToKeep() const override {
        return game_.Controller().OnlineMatchToKeep();
    }
    void ResumeOnlineMatch(SavedOnlineMatch kept) override {
        game_.Controller().ResumeOnlineMatch(std::move(kept));
    }
    void ShowRejoinFailed() override { game_.Controller().ShowRejoinFailed(); }
    void StartRematch() override { game_.Controller().StartRematch(); }

private:
    GameDevice& device_;
    Game& game_;
    Cheat cheat_;
    std::vector<std::array<int, 2>> dealt_;  // this throw's deals so far
    bool revealAsked_ = false;
    int extraDealsLeft_ = 40;
    std::optional<std::array<int, 2>> ahead_;  // the deal asked for a throw early
    bool aheadAwaited_ = false;
};

}  // namespace bg::testing
