#pragma once
// One whole game for the online tests: the real scene (Game, menus, board, MyNetworkManager)
// on a headless app with its own network and online services. Several run side by side in
// one test process, stepped frame by frame.

#include <functional>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "HeldNetwork.h"
#include "backends/desktop/FriBidiShaper.h"
#include "backends/headless/HeadlessApp.h"
#include "backends/net/BeastNetwork.h"
#include "game/Game.h"
#include "game/LanguageHelper.h"
#include "game/online/GameComposition.h"
#include "game/online/MyNetworkManager.h"
#include "online/OnlineServices.h"

namespace bg::testing {

// What both devices must agree on after every throw and every move.
struct MatchSnapshot {
    std::vector<int> points;
    std::vector<int> checkersOnBar;
    std::vector<int> bearCount;
    bool player1Turn = false;
    std::vector<int> dice;
    std::vector<std::string> validMoves;
    bool operator==(const MatchSnapshot&) const = default;
    std::string Describe() const;
};

class GameDevice {
public:
    GameDevice(const std::string& serviceAddress, const std::string& storedName = "",
               float frameSeconds = 1.0f / 60.0f, unsigned seed = 1);

    // One frame. The network is polled a number of times first, so that a message on its
    // way is usually taken in before the frame: the game clock then stays close to what
    // the match needs instead of racing ahead while a device waits (fewer refreshes).
    void Step();
    // Chooses the option buttons and presses play: open search, or a private game with
    // `code` (empty: create one).
    void PlayOnline(bool isLan, const std::string& code = "");
    // When this device's player is to choose, picks one of the legal moves at random.
    // Returns whether it chose.
    bool ChooseRandomMove();
    bool InMatch() const { return game.IsPlaying() && !game.Controller().IsGameFinished(); }
    bool IsServer() const { return networkManager.IsServer(); }
    std::string Message() const;
    // The end screen's text and font size, empty when it is hidden.
    std::string EndScreenText() const;
    int EndScreenFontSize() const;
    std::string PlateName(int player) const;
    // The won match's end screen carries the mark of its checked dice.
    bool DiceVerified() const;

    platform::net::BeastNetwork beast;
    HeldNetwork network{beast};  // the real one, which a test may cut off
    const platform::desktop::FriBidiShaper shaper;
    GameComposition composition;
    OnlineServices& services;
    LanguageHelper& texts;
    platform::HeadlessApp app;
    GameScene scene;
    Game& game;
    MyNetworkManager& networkManager;
    std::mt19937 choices;
    std::vector<MatchSnapshot> snapshots;

private:
    GameScene Build(const std::string& storedName, float frameSeconds);
    MatchSnapshot Snapshot() const;
};

bool StepUntil(std::initializer_list<GameDevice*> devices, const std::function<bool()>& done,
               int maxFrames = 200000);
void StepFrames(std::initializer_list<GameDevice*> devices, int frames);

}  // namespace bg::testing
