// GameInspector: reads what a player of the running game can see and reach: the screen
// being shown, the board, the dice, the legal moves, the markers with their screen places,
// the message and end-screen texts, the name plates and the buttons that a tap would reach.
// It never changes the game.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace bg::engine {
class Scene;
class SceneObject;
}  // namespace bg::engine

namespace bg {
class Game;
}

namespace bg::automation {

class GameInspector {
public:
    GameInspector(engine::Scene& scene, Game& game) : scene_(scene), game_(game) {}

    // A marker a tap can reach: the object and the screen point to tap.
    struct Target {
        engine::SceneObject* object;
        engine::Vec2 point;
    };

    // "consent", "ad", "menu", "two-player-choice", "setup", "connecting", "message",
    // "match", "match-over", "returning" or "none" (between screens).
    std::string Screen() const;
    // The shown button (or input field) of this scene name that a tap at its centre would
    // reach; nothing when it is hidden, covered or shrunk to nothing.
    std::optional<Target> TappableNamed(const std::string& name) const;
    // Every button and input field a tap would reach now, in scene order.
    std::vector<Target> Tappable() const;
    // Checker markers on point `point` (-1: the bar), destination markers of point `point`
    // (-1: none; the arrow is separate) and the bear-off arrow, when shown and reachable.
    std::optional<Target> CheckerMarker(int point) const;
    std::optional<Target> DestinationMarker(int point) const;
    std::optional<Target> Arrow() const;
    // The screen point of point `point`'s top checker (of its first place when empty), or
    // nothing when it is off the screen.
    std::optional<engine::Vec2> PointScreen(int point) const;
    // Whether a person may act on the board now: markers shown, no checker travelling.
    bool MyTurn() const;
    bool Ended() const;
    // The end screen shows that every die of the online match was checked.
    bool DiceVerified() const;
    // Match play: length, score, the game, the cube, the texts of its panel and end card.
    nlohmann::json MatchPlayJson() const;
    // The opening is decided and the side to move is not played here: the computer's
    // turn, or the other device's in an online match.
    bool Waiting() const;
    // A checker is selected: its destination markers or the arrow are shown.
    bool Choosing() const;
    // Everything above as one JSON object.
    nlohmann::json Describe() const;

private:
    std::optional<Target> Reachable(engine::SceneObject& object) const;
    std::optional<Target> ReachableUi(engine::SceneObject& object) const;
    std::optional<Target> Reachable3d(engine::SceneObject& object) const;
    std::vector<engine::SceneObject*> ShownMarkers(bool checkers) const;
    bool ShownNamed(const std::string& name) const;
    nlohmann::json Markers() const;

    engine::Scene& scene_;
    Game& game_;
};

}  // namespace bg::automation
