// A private online match between two automated games, set up and played as two people do:
// the host creates the game, the guest types its code on the keypad, then whoever's markers
// are shown taps until both see the end. Every step fails by throwing, with what was seen.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AutomatedGame.h"

namespace bg::e2e {

// A fresh headless game against `server`, its files in the test folder `name`, past the
// consent screen.
std::unique_ptr<AutomatedGame> OnlineGame(const std::string& name, const std::string& server);

// Waits for a condition that needs the server's answer. A headless game's clock runs far
// ahead of the network, so it is asked in short slices of game time, a bounded number of
// times (a window, or a game on the real clock, simply waits).
void AwaitOnline(AutomatedGame& game, const std::string& condition);

// Host and guest of a private game: menu -> two players -> join code; each chooses its
// match length on the setup screen (1: the single game), the host creates the game, the
// guest types its code on the keypad and joins; both reach the match.
void StartPrivateGame(AutomatedGame& host, AutomatedGame& guest, int hostLength = 1,
                      int guestLength = 1);

// The points, bar and borne-off checkers of a state's board.
nlohmann::json Position(const nlohmann::json& state);
// A state's match: its length, score, game and cube (value and owner).
nlohmann::json MatchPosition(const nlohmann::json& state);

using TapChooser = std::function<std::optional<Choice>(const nlohmann::json& state)>;
// The cube panel's button to press (DoubleButton, RollButton, TakeButton or PassButton), for
// a state whose cube panel asks this device's person.
using CubeChooser = std::function<std::string(const nlohmann::json& state)>;
// Throws without doubling, and takes.
std::string RollAndTake(const nlohmann::json& state);

struct MatchRecord {
    bool ended = false;  // both games show the end screen
    int moverChanges = 0;
    // Changes of mover at which the two boards differed, each with the taps before it.
    std::vector<std::string> disagreements;
};

// Plays the started match until both games show its end, or `maxSlices` slices have run,
// or (when not 0) the mover has changed `stopAtChange` times. Both games run `sliceSeconds`
// at a time, side by side; the one whose markers are shown then taps what `choose` picks,
// the one whose cube panel asks presses what `cube` picks. At every change of mover the two
// boards and matches are compared.
MatchRecord PlayToTheEnd(AutomatedGame& host, AutomatedGame& guest, const TapChooser& choose,
                         double sliceSeconds, int maxSlices, int stopAtChange = 0,
                         const CubeChooser& cube = RollAndTake);

// Plays the started match by ChooseTap until both show its end (the test fails where the
// boards differ at a change of mover or at the end, or the end texts or trophies), then
// has both verify every die against the relay's revealed seed.
void PlayToTheVerifiedEnd(AutomatedGame& host, AutomatedGame& guest);

// The whole of a private game between two fresh headless games: consent, start, every
// turn by ChooseTap, and the end screen both show (the test fails where they differ).
void PlayPrivateGameToTheEnd(AutomatedGame& host, AutomatedGame& guest);

}  // namespace bg::e2e
