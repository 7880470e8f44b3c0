// SceneBuilder: creates the whole scene of the game and binds every button: the camera at
// its menu pose, the box lid, the `Game` object (the board side through BoardSceneBuilder,
// the menus and screens through MenuSceneBuilder), the back and view buttons, and, when the
// seams bring one, the online side last, each pointing at the other.
//
// The builder knows the other device, the online session and the ads only through the
// seams it is given: a game built without them plays local matches and shows no ads. The
// same builder serves the programs (through the online adapter's GameComposition) and the
// game's own tests.
#pragma once

#include <functional>
#include <string>

namespace bg::engine {
class Scene;
}

namespace bg {

class AdBreaks;
class DiceDealing;
class Game;
class LanguageHelper;
class MatchController;
class MatchMessenger;
class OnlineSession;

// What the online side implements for the game.
struct OnlineSeams {
    MatchMessenger& messenger;
    DiceDealing& dealing;
    OnlineSession& session;
};

// What the game is built over. `texts` are the game's, over the language folder; the
// others may be missing: no interstitials, no online play.
struct GameSeams {
    explicit GameSeams(LanguageHelper& gameTexts) : texts(gameTexts) {}

    LanguageHelper& texts;
    AdBreaks* adBreaks = nullptr;
    // Adds the online side to the scene and answers its seams. Called after everything else
    // is built, so that the online side steps after the game in every frame.
    std::function<OnlineSeams(engine::Scene& scene, MatchController& game)> addOnline;
};

class SceneBuilder {
public:
    // `languageFolder` holds the <code>.json language files, beside the asset folder's ai/
    // with the strong player's weights (ComputerOpponent::strongWeightsFile may name another file
    // before the first frame).
    static Game& Build(engine::Scene& scene, const std::string& languageFolder,
                       const GameSeams& seams);
};

}  // namespace bg
