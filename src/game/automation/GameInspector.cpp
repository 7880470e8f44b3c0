/*
 * Answers questions about the running game by reading its scene tree and its state, mostly for
 * output as JSON. Object queries walk the shown part of the tree, then work out a candidate's
 * screen point and ask the scene whether a tap there lands on that same object. The turn questions
 * rest on the markers: MyTurn needs a shown checker marker, and Choosing needs MyTurn plus a
 * destination marker or the arrow. Describe gathers these answers with the board, the dice and the
 * label texts into one object. Results are not cached, so each call reflects the moment it is
 * made.
 */
#include "game/automation/GameInspector.h"

#include <functional>

#include "engine/BoxCollider.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/InputField.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/BearArrow.h"
#include "game/CheckerHighlight.h"
#include "game/Game.h"
#include "game/PointHighlight.h"
#include "rules/Move.h"

namespace bg::automation {

namespace {

using engine::SceneObject;

// Visits every shown object, parents before children, roots in creation order.
void ForEachShown(const engine::Scene& scene, const std::function<void(SceneObject&)>& visit) {
    // Held in a std::function so that the lambda can call itself. A hidden object returns before
    // its children are visited, so its whole subtree is skipped even if a child is marked as
    // shown.
    std::function<void(SceneObject&)> walk = [&](SceneObject& object) {
        if (!object.IsShown()) {
            return;
        }
        visit(object);
        for (SceneObject* child : object.Children()) {
            walk(*child);
        }
    };
    for (SceneObject* root : scene.Roots()) {
        walk(*root);
    }
}

// Takes a null pointer as hidden, so callers can pass scene references that may not be set.
bool Shown(const SceneObject* object) {
    return object != nullptr && object->IsShown();
}

// The text sits on a label that is the object's first child. A missing object, child or label
// gives an empty string, which in the JSON looks the same as an empty text. Visibility is not
// tested; callers that care ask Shown first.
std::string FirstChildText(const SceneObject* object) {
    if (object == nullptr || object->Child(0) == nullptr) {
        return "";
    }
    const engine::Label* label = object->Child(0)->GetLabel();
    return label != nullptr ? label->text : "";
}

nlohmann::json Point(engine::Vec2 p) {
    return {{"x", p.x}, {"y", p.y}};
}

nlohmann::json MoveJson(const Move& move) {
    return {{"checkerIndex", move.checkerIndex},
            {"moveToPosition", move.moveToPosition},
            {"isHit", move.isHit},
            {"moveType", static_cast<int>(move.moveType)},
            {"diceValuesLeft", move.diceValuesLeft}};
}

// The match's phase as the state names it (MatchPhase order).
const char* PhaseName(MatchPhase phase) {
    // Indexed directly by the enum value with no range check, so a phase added to MatchPhase needs
    // its name at the same position here.
    constexpr const char* kNames[] = {"not-started", "throw",     "thrown",       "choose",
                                      "moving",      "turn-over", "opening-won",  "awaiting-throw",
                                      "won",         "left",      "cube-offered", "game-over"};
    return kNames[static_cast<std::size_t>(phase)];
}

}  // namespace

// Works for canvas nodes. The tap test must return this very object: if the hit at the centre
// belongs to another node, even one of its own children, the object counts as not reachable.
std::optional<GameInspector::Target> GameInspector::ReachableUi(SceneObject& object) const {
    const engine::ScreenRect rect = scene_.Canvas().ScreenRectOf(object);
    if (rect.width <= 0.0f || rect.height <= 0.0f) {
        return std::nullopt;
    }
    const engine::Vec2 centre = rect.Center();
    if (scene_.TapTarget(centre) != &object) {
        return std::nullopt;  // covered by another node, or shrunk to nothing
    }
    return Target{&object, centre};
}

// Works for objects in the 3D scene. The centre of the collider's box is moved into the world,
// projected through the main camera, and then tested with the same tap query as the canvas nodes.
// Without a main camera or a box collider there is nothing to aim at.
std::optional<GameInspector::Target> GameInspector::Reachable3d(SceneObject& object) const {
    const engine::Camera* camera = scene_.MainCamera();
    const engine::BoxCollider* collider = object.GetComponent<engine::BoxCollider>();
    if (camera == nullptr || collider == nullptr) {
        return std::nullopt;
    }
    // The fourth component is 1 so that the matrix applies its translation as well; with 0 the
    // centre would only be rotated and scaled.
    const engine::Vec3 world = engine::Vec3(object.transform.WorldMatrix() *
                                            engine::Vec4(collider->LocalBox().Center(), 1.0f));
    const engine::Vec2 screen = scene_.Canvas().ScreenSize();
    const engine::Vec3 point = camera->WorldToScreenPoint(world, screen);
    const engine::Vec2 p(point.x, point.y);
    // A depth of zero or less means the point is not in front of the camera, where its x and y
    // would be meaningless. The far edges are excluded: on a screen 800 wide, x = 799.5 passes and
    // x = 800 does not. These checks come first, so the tap query runs only for points on the
    // screen.
    if (point.z <= 0.0f || p.x < 0.0f || p.y < 0.0f || p.x >= screen.x || p.y >= screen.y ||
        scene_.TapTarget(p) != &object) {
        return std::nullopt;
    }
    return Target{&object, p};
}

// Unlike the Reachable functions this makes no tap test, so the place may be covered by something
// else. Points outside 0 to kPoints - 1, the bar included, give nothing.
std::optional<engine::Vec2> GameInspector::PointScreen(int point) const {
    const engine::Camera* camera = scene_.MainCamera();
    if (camera == nullptr || point < 0 || point >= BoardView::kPoints) {
        return std::nullopt;
    }
    // The sign of a point's count tells the side, so the absolute value is the number of checkers.
    // Places are counted from 0: a value of -3 means three checkers and asks for place 2, while an
    // empty point would give -1 and is raised to place 0.
    const int count = std::abs(game_.Match().boardRep.points[point]);
    const engine::Vec2 screen = scene_.Canvas().ScreenSize();
    const engine::Vec3 at = camera->WorldToScreenPoint(
        game_.BoardScene().GetPosition(point, std::max(count - 1, 0)), screen);
    if (at.z <= 0.0f || at.x < 0.0f || at.y < 0.0f || at.x >= screen.x || at.y >= screen.y) {
        return std::nullopt;
    }
    return engine::Vec2(at.x, at.y);
}

// A node with a Rect belongs to the canvas and is tested there; one without is tested through the
// camera.
std::optional<GameInspector::Target> GameInspector::Reachable(SceneObject& object) const {
    return object.Rect() != nullptr ? ReachableUi(object) : Reachable3d(object);
}

// Several objects may share a name. The walk goes on past matches that cannot be reached and keeps
// the first that can. A button's interactable flag is not consulted here, whereas Tappable leaves
// out buttons that have it off.
std::optional<GameInspector::Target> GameInspector::TappableNamed(const std::string& name) const {
    std::optional<Target> found;
    ForEachShown(scene_, [&](SceneObject& object) {
        // The walk cannot be stopped early, so once a target is found the remaining objects are
        // passed over here.
        if (found || object.Name() != name) {
            return;
        }
        if (object.GetComponent<engine::Button>() == nullptr &&
            object.GetComponent<engine::InputField>() == nullptr) {
            return;
        }
        found = Reachable(object);
    });
    return found;
}

// Lists canvas nodes only, because of the Rect test; a button placed in the 3D scene can still be
// found through TappableNamed. Input fields have no interactable condition.
std::vector<GameInspector::Target> GameInspector::Tappable() const {
    std::vector<Target> targets;
    ForEachShown(scene_, [&](SceneObject& object) {
        const engine::Button* button = object.GetComponent<engine::Button>();
        const bool tappable = (button != nullptr && button->interactable) ||
                              object.GetComponent<engine::InputField>() != nullptr;
        if (tappable && object.Rect() != nullptr) {
            if (auto target = ReachableUi(object)) {
                targets.push_back(*target);
            }
        }
    });
    return targets;
}

// Asks only whether an object of that name is shown, not whether a tap reaches it, so panels
// without a button can be looked up too.
bool GameInspector::ShownNamed(const std::string& name) const {
    bool shown = false;
    ForEachShown(scene_, [&](SceneObject& object) { shown = shown || object.Name() == name; });
    return shown;
}

// The panels looked up by name are tested before the menu state, so while one is shown it hides
// the name of the screen beneath it. If two are shown, the earlier test wins: settings opened
// under a consent form still reports "consent".
std::string GameInspector::Screen() const {
    if (ShownNamed("ConsentForm")) {
        return "consent";
    }
    if (ShownNamed("HouseAd")) {
        return "ad";
    }
    if (ShownNamed("SettingsPanel")) {
        return "settings";
    }
    if (ShownNamed("HowToPlayPanel")) {
        return "how-to-play";
    }
    using enum bg::Screen;
    // Several menu states share one name, so a caller cannot tell, for instance, an opening roll
    // from a move being chosen: both are "match". There is no default branch; a state without a
    // case leaves the switch and becomes "none".
    switch (game_.Menus().Shown()) {
        case Menu:
        case MenuAfterMatch:
            return "menu";
        case TwoPlayerChoice:
            return "two-player-choice";
        case SetupComputer:
        case SetupOnline:
        case SetupTwoHere:
        case SetupJoinCode:
        case Starting:
            return "setup";
        case Connecting:
        case ConnectingWithCode:
            return "connecting";
        case Message:
            return "message";
        case Opening:
        case MatchMoving:
        case MatchChoosing:
            return "match";
        case CubeChoice:
            return "cube";
        case GameOverCard:
            return "game-over";
        case MatchWon:
        case OpponentLeft:
            return "match-over";
        case Review:
            return "review";
        case Returning:
            // Once the camera is back the menu waits for the interstitial.
            return game_.IsPlaying() ? "returning" : "none";
    }
    return "none";
}

// A label keeps its text while its panel is hidden, so each text is reported only when its panel
// or button is shown and is empty otherwise. For the export notice it is the label's parent that
// must be shown. The phase lets a reader tell a finished game from a finished match.
nlohmann::json GameInspector::MatchPlayJson() const {
    const Match& match = game_.Match();
    const DoublingCube& cube = match.cube;
    const MatchPlayView& view = game_.MatchPlay();
    return {
        {"length", match.score.Length()},
        {"score", match.score.Score()},
        {"game", match.game},
        {"crawford", match.score.IsCrawfordGame()},
        {"cube",
         {{"value", cube.Value()}, {"owner", cube.Owner()}, {"offeredBy", cube.OfferedBy()}}},
        {"cubeCaption",
         Shown(view.cubePanel) && view.cubeCaption != nullptr ? view.cubeCaption->text : ""},
        {"endScore",
         Shown(game_.Hud().endScreen) && view.endScore != nullptr ? view.endScore->text : ""},
        {"exportNotice", view.exportNotice != nullptr && Shown(view.exportNotice->Object().Parent())
                             ? view.exportNotice->text
                             : ""},
        {"winner", match.winner},
        {"phase", PhaseName(match.phase)},
        {"playAgain",
         Shown(game_.Hud().playAgainButton) ? FirstChildText(game_.Hud().playAgainButton) : ""},
    };
}

// The flag selects the component to look for: CheckerHighlight when true, PointHighlight when
// false. Callers rely on this and use that component without a null check. The pointers stay owned
// by the scene and are collected anew on each call.
std::vector<SceneObject*> GameInspector::ShownMarkers(bool checkers) const {
    std::vector<SceneObject*> markers;
    ForEachShown(scene_, [&](SceneObject& object) {
        const bool match = checkers ? object.GetComponent<CheckerHighlight>() != nullptr
                                    : object.GetComponent<PointHighlight>() != nullptr;
        if (match) {
            markers.push_back(&object);
        }
    });
    return markers;
}

// The first shown marker with this point index decides. If it cannot be reached the answer is
// nothing, and later markers are not tried.
std::optional<GameInspector::Target> GameInspector::CheckerMarker(int point) const {
    for (SceneObject* marker : ShownMarkers(true)) {
        if (marker->GetComponent<CheckerHighlight>()->pointIndex == point) {
            return Reachable3d(*marker);
        }
    }
    return std::nullopt;
}

// A marker may carry no move; it is skipped here, so asking for -1 finds only a marker whose move
// really goes to -1. As in CheckerMarker, the first match decides even when it is out of reach.
std::optional<GameInspector::Target> GameInspector::DestinationMarker(int point) const {
    for (SceneObject* marker : ShownMarkers(false)) {
        const Move* move = marker->GetComponent<PointHighlight>()->move;
        if (move != nullptr && move->moveToPosition == point) {
            return Reachable3d(*marker);
        }
    }
    return std::nullopt;
}

// Nothing can mean that the arrow does not exist, is hidden, or is shown but out of reach.
// Markers() tests the first two itself to keep them apart from the third.
std::optional<GameInspector::Target> GameInspector::Arrow() const {
    if (game_.BoardScene().markers.bearArrow == nullptr ||
        !game_.BoardScene().markers.bearArrow->Object().IsShown()) {
        return std::nullopt;
    }
    return Reachable3d(game_.BoardScene().markers.bearArrow->Object());
}

// The checker markers are what shows that a person is to move. The flight test is needed as well,
// so that a checker still travelling does not count as a turn ready for input.
bool GameInspector::MyTurn() const {
    return game_.IsPlaying() && !game_.Controller().IsGameFinished() &&
           !game_.BoardScene().Flight().Travelling() && !ShownMarkers(true).empty();
}

// The two signs are not tested alike: a destination marker counts once it is shown, while the
// arrow must also be reachable by a tap.
bool GameInspector::Choosing() const {
    return MyTurn() && (!ShownMarkers(false).empty() || Arrow().has_value());
}

// During the opening roll no side has the turn yet, so the kind of the mover says nothing and the
// answer is false.
bool GameInspector::Waiting() const {
    if (!game_.IsPlaying() || game_.Controller().IsGameFinished() || game_.Match().firstRoll) {
        return false;
    }
    // The computer, or the other device online.
    return game_.Match().MoverKind() != PlayerKind::Person;
}

// Both parts are needed: the game can be finished before its end screen is up, and a caller
// waiting for the end wants to read that screen.
bool GameInspector::Ended() const {
    return game_.Controller().IsGameFinished() && Shown(game_.Hud().endScreen);
}

bool GameInspector::DiceVerified() const {
    return Shown(game_.Hud().diceVerifiedMark);
}

// A marker that is shown but cannot be tapped stays in the list without a "screen" entry, so
// readers must check for that key. A destination marker without a move has point -1. The arrow is
// null when hidden, an empty object when shown but out of reach, and has "screen" when it can be
// tapped.
nlohmann::json GameInspector::Markers() const {
    nlohmann::json checkers = nlohmann::json::array();
    for (SceneObject* marker : ShownMarkers(true)) {
        const CheckerHighlight& highlight = *marker->GetComponent<CheckerHighlight>();
        nlohmann::json entry = {{"point", highlight.pointIndex}, {"selected", highlight.selected}};
        if (auto target = Reachable3d(*marker)) {
            entry["screen"] = Point(target->point);
        }
        checkers.push_back(entry);
    }
    nlohmann::json destinations = nlohmann::json::array();
    for (SceneObject* marker : ShownMarkers(false)) {
        const Move* move = marker->GetComponent<PointHighlight>()->move;
        nlohmann::json entry = {{"point", move != nullptr ? move->moveToPosition : -1}};
        if (auto target = Reachable3d(*marker)) {
            entry["screen"] = Point(target->point);
        }
        destinations.push_back(entry);
    }
    nlohmann::json arrow = nullptr;
    if (game_.BoardScene().markers.bearArrow != nullptr &&
        game_.BoardScene().markers.bearArrow->Object().IsShown()) {
        arrow = nlohmann::json::object();
        if (auto target = Arrow()) {
            arrow["screen"] = Point(target->point);
        }
    }
    return {{"checkers", checkers}, {"destinations", destinations}, {"arrow", arrow}};
}

nlohmann::json GameInspector::Describe() const {
    const Board& board = game_.Match().boardRep;
    nlohmann::json moves = nlohmann::json::array();
    // The order of the match's list is kept, so a move's position in this array is the index that
    // a MoveAction takes.
    for (const Move& move : game_.Match().validMoves) {
        moves.push_back(MoveJson(move));
    }
    nlohmann::json buttons = nlohmann::json::array();
    for (const Target& target : Tappable()) {
        // Tappable returns only nodes that have a Rect, so asking the canvas for the rectangle is
        // valid for each of them.
        const engine::ScreenRect rect = scene_.Canvas().ScreenRectOf(*target.object);
        buttons.push_back(
            {{"name", target.object->Name()},
             {"screen", Point(target.point)},
             {"rect",
              {{"x", rect.x}, {"y", rect.y}, {"width", rect.width}, {"height", rect.height}}}});
    }
    const engine::Vec2 size = scene_.Canvas().ScreenSize();
    // An index into validMoves, negative when no hint is given. It is used below without an upper
    // check, so the markers' state and the match's list must belong to the same position.
    const int hinted = game_.BoardScene().markers.State().hintedMove;
    nlohmann::json state = {
        {"screen", Screen()},
        {"playing", game_.IsPlaying()},
        {"gameFinished", game_.Controller().IsGameFinished()},
        {"gameOption", static_cast<int>(game_.Menus().Choice().gameOption)},
        {"isLan", game_.Menus().Choice().isLan},
        {"animationSpeed", game_.Menus().Pace().speed == AnimationSpeed::Fast ? "fast" : "normal"},
        {"computerLevel",
         game_.Computer().State().level == ComputerLevel::Strong ? "strong" : "normal"},
        {"strongAvailable", game_.Computer().State().strongAvailable},
        {"isServer", game_.GetIsServer()},
        {"myTurn", MyTurn()},
        {"waiting", Waiting()},
        {"board",
         {{"points", board.points},
          {"bar", board.checkersOnBar},
          {"off", board.bearCount},
          {"player1Turn", board.player1Turn}}},
        {"dice", game_.Match().diceValues},
        {"diceLeft", game_.Match().diceLeft},
        {"notice", Shown(game_.Hud().feedback.noMoveNotice)
                       ? FirstChildText(game_.Hud().feedback.noMoveNotice)
                       : ""},
        {"away", Shown(game_.Hud().feedback.awayNotice)
                     ? FirstChildText(game_.Hud().feedback.awayNotice)
                     : ""},
        {"validMoves", moves},
        {"hint", hinted >= 0 ? MoveJson(game_.Match().validMoves[static_cast<std::size_t>(hinted)])
                             : nlohmann::json(nullptr)},
        {"markers", Markers()},
        {"names", {FirstChildText(game_.Hud().nameBack1), FirstChildText(game_.Hud().nameBack2)}},
        {"message", Shown(game_.Menus().loadingScreen) && game_.Menus().messageLabel != nullptr
                        ? game_.Menus().messageLabel->text
                        : ""},
        {"endText", Shown(game_.Hud().endScreen) && game_.Hud().endText != nullptr
                        ? game_.Hud().endText->text
                        : ""},
        {"diceVerified", DiceVerified()},
        {"joinCode", Shown(game_.Menus().joinCodePanel) && game_.Menus().showJoinCode != nullptr
                         ? game_.Menus().showJoinCode->text
                         : ""},
        {"buttons", buttons},
        {"firstRoll", game_.Match().firstRoll},
        {"matchLength", game_.Menus().Choice().matchLength},
        {"match", MatchPlayJson()},
        {"trophy", Shown(game_.Hud().trophy)},
        {"screenSize", {{"width", size.x}, {"height", size.y}}},
        {"time", scene_.Time()},
    };
    return state;
}

}  // namespace bg::automation
