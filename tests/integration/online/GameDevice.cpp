/*
 * Builds a complete game around its own network object and advances it by hand, so that one test
 * can run several devices in turn against real servers. While a match runs, the game's events add
 * snapshots of the board, dice and legal moves to a list, which tests compare between the two
 * sides. Input goes in through the menus and the game's own move selection, and results are read
 * back from the labels a player would see.
 */
#include "GameDevice.h"

#include <sstream>

#include "engine/InputField.h"
#include "engine/Label.h"
#include "engine/SceneObject.h"

#ifndef BG_LANGUAGE_FOLDER
#error "BG_LANGUAGE_FOLDER must name the folder of the language files"
#endif

namespace bg::testing {

namespace {

// Null for a missing object or one without a first child, so callers test the result before
// reading it.
const engine::Label* FirstChildLabel(const engine::SceneObject* object) {
    if (object == nullptr || object->Child(0) == nullptr) {
        return nullptr;
    }
    return object->Child(0)->GetComponent<engine::Label>();
}

// A move from 3 to 12 that hits, of type 0 and leaving dice 4 and 2, reads "3>12x:0/42". The dice
// left are included so that moves alike on the board but different in what remains do not compare
// equal.
std::string DescribeMove(const Move& move) {
    std::ostringstream out;
    out << move.checkerIndex << ">" << move.moveToPosition << (move.isHit ? "x" : "") << ":"
        << static_cast<int>(move.moveType) << "/";
    for (int die : move.diceValuesLeft) {
        out << die;
    }
    return out.str();
}

}  // namespace

std::string MatchSnapshot::Describe() const {
    std::ostringstream out;
    for (int p : points) {
        out << p << ",";
    }
    out << " bar " << checkersOnBar[0] << "/" << checkersOnBar[1] << " off " << bearCount[0] << "/"
        << bearCount[1] << " p1turn " << player1Turn << " dice";
    for (int d : dice) {
        out << " " << d;
    }
    out << " moves";
    for (const auto& m : validMoves) {
        out << " " << m;
    }
    return out.str();
}

GameDevice::GameDevice(const std::string& serviceAddress, const std::string& storedName,
                       float frameSeconds, unsigned seed)
    : composition(shaper, BG_LANGUAGE_FOLDER, &network, serviceAddress),
      services(*composition.Services()),
      texts(composition.Texts()),
      scene(Build(storedName, frameSeconds)),
      game(scene.game),
      networkManager(scene.networkManager),
      choices(seed) {
    // Seeded before Load, so that random draws made while loading already follow the seed.
    app.GetScene().GetRandom().Seed(seed);
    // Both subscriptions are made before the first frame, so no throw or move goes unrecorded.
    // They capture this, so the device must stay at one address.
    game.onDiceStaged.Subscribe([this] { snapshots.push_back(Snapshot()); });
    game.onMoveFinished.Subscribe([this] { snapshots.push_back(Snapshot()); });
    app.Load();
    app.Step();
}

// Called from the constructor's initialiser list, so it may use only members constructed before
// scene; game and networkManager are bound from what it returns. The name is stored before the
// scene is built, and an empty one leaves the preference untouched.
GameScene GameDevice::Build(const std::string& storedName, float frameSeconds) {
    app.SetFrameSeconds(frameSeconds);
    if (!storedName.empty()) {
        app.Preferences().SetString("PlayerName1", storedName);
    }
    return composition.BuildWithoutAds(app.GetScene());
}

MatchSnapshot GameDevice::Snapshot() const {
    MatchSnapshot snapshot;
    const Board& board = game.Match().boardRep;
    snapshot.points.assign(board.points.begin(), board.points.end());
    snapshot.checkersOnBar.assign(board.checkersOnBar.begin(), board.checkersOnBar.end());
    snapshot.bearCount.assign(board.bearCount.begin(), board.bearCount.end());
    snapshot.player1Turn = board.player1Turn;
    // During the opening each device knows the dice thrown so far as the opening values.
    if (game.Match().firstRoll) {
        snapshot.dice.assign(game.Match().firstRollValue.begin(),
                             game.Match().firstRollValue.end());
    } else {
        snapshot.dice.assign(game.Match().diceValues.begin(), game.Match().diceValues.end());
    }
    // The list's order is kept, because a move travels as its index: both sides need the same move
    // at the same position.
    for (const Move& move : game.Match().validMoves) {
        snapshot.validMoves.push_back(DescribeMove(move));
    }
    return snapshot;
}

void GameDevice::Step() {
    constexpr int kPollsPerFrame = 20;
    // Polling many times a frame gives real sockets more chances to deliver while the game's clock
    // moves by one fixed frame. It comes before the app's step, so what has arrived can be handled
    // in that same frame.
    for (int i = 0; i < kPollsPerFrame; ++i) {
        network.Poll();
    }
    app.Step();
}

// With isLan set, an empty code leaves the join field blank, which is how the tests host a match
// and then read its join code. Input fields are looked up after the option presses and skipped
// when null.
void GameDevice::PlayOnline(bool isLan, const std::string& code) {
    game.Views().menus.OptionPressed(2);
    if (isLan) {
        game.Views().menus.OptionPressed(1);
        game.Views().menus.OptionPressed(4);
        if (game.Menus().joinCodeInputText != nullptr) {
            game.Menus().joinCodeInputText->SetText(code);
        }
    }
    if (game.Menus().nameInput1 != nullptr) {
        game.Menus().nameInput1->SetText(app.Preferences().GetString("PlayerName1", ""));
    }
    game.Views().menus.PlayButtonPressed();
}

bool GameDevice::ChooseRandomMove() {
    // Can be called every frame: it does nothing until a move can be made. The server plays as
    // player 1, so player1Turn equal to IsServer() means it is this device's turn; on the client
    // that is false and false. A checker or point highlight must also be up.
    if (!InMatch() || game.Match().validMoves.empty() || game.BoardScene().Flight().Travelling() ||
        game.Match().boardRep.player1Turn != IsServer() ||
        (game.BoardScene().markers.State().checkerHighlights.empty() &&
         game.BoardScene().markers.State().pointHighlights.empty())) {
        return false;
    }
    // Both bounds are inclusive, hence the minus one. The empty check above keeps it from wrapping
    // round to a huge index.
    std::uniform_int_distribution<std::size_t> pick(0, game.Match().validMoves.size() - 1);
    // The list's own element, as a marker hands it over: its index is what travels.
    game.MoveSelected(game.Match().validMoves[pick(choices)]);
    return true;
}

std::string GameDevice::Message() const {
    return game.Menus().messageLabel != nullptr ? game.Menus().messageLabel->text : "";
}

// Text in a hidden end screen does not count, so an empty result also covers a match still being
// played.
std::string GameDevice::EndScreenText() const {
    const engine::Label* label = game.Hud().endText;
    return game.Hud().endScreen != nullptr && game.Hud().endScreen->IsShown() && label != nullptr
               ? label->text
               : "";
}

int GameDevice::EndScreenFontSize() const {
    const engine::Label* label = game.Hud().endText;
    return label != nullptr ? static_cast<int>(label->fontSize) : 0;
}

std::string GameDevice::PlateName(int player) const {
    const engine::Label* label =
        FirstChildLabel(player == 1 ? game.Hud().nameBack1 : game.Hud().nameBack2);
    return label != nullptr ? label->text : "";
}

bool GameDevice::DiceVerified() const {
    return game.Hud().diceVerifiedMark != nullptr && game.Hud().diceVerifiedMark->IsShown();
}

bool StepUntil(std::initializer_list<GameDevice*> devices, const std::function<bool()>& done,
               int maxFrames) {
    // The condition is tested before each round and once after the last, so a condition that
    // already holds steps nothing, and one met by the final frame still succeeds. Each round moves
    // every device by one frame, which keeps their game clocks level.
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (done()) {
            return true;
        }
        for (GameDevice* device : devices) {
            device->Step();
        }
    }
    return done();
}

void StepFrames(std::initializer_list<GameDevice*> devices, int frames) {
    // Devices take turns frame by frame, so they can answer each other along the way.
    for (int frame = 0; frame < frames; ++frame) {
        for (GameDevice* device : devices) {
            device->Step();
        }
    }
}

}  // namespace bg::testing
