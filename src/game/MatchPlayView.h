// MatchPlayView: what match play adds to a match on the board. The 3D doubling cube in the
// middle of the bar, gliding to its owner's side, its value on top; the cube panel before a
// throw (its caption over double and roll, or take and pass); on the end card the score
// under the winner or the game's result; and on a finished match's end screen the button that
// saves its file, with the notice of where it went. Everything but the panel's and notice's
// words is derived each frame from the match. The length choice is the menus', each side's
// score in its pip plate the turn feedback's.
#pragma once

#include <array>
#include <string>

#include "game/GameConnections.h"
#include "game/Screen.h"
#include "game/TurnFeedback.h"

namespace bg::engine {
class Component;
class Label;
class SceneObject;
}  // namespace bg::engine

namespace bg {

class Match;
class MatchHud;

class MatchPlayView {
public:
    MatchPlayView(engine::Component& host, const GameConnections& seams, MatchHud& hud);

    // ---- Scene references (set by the match play's scene builder)
    engine::SceneObject* cube = nullptr;  // the 3D cube
    engine::SceneObject* cubePanel = nullptr;
    engine::Label* cubeCaption = nullptr;
    engine::SceneObject* doubleButton = nullptr;  // each button's child 0 holds its word
    engine::SceneObject* rollButton = nullptr;
    engine::SceneObject* takeButton = nullptr;
    engine::SceneObject* passButton = nullptr;
    engine::Label* endScore = nullptr;  // in the end card, under the end text
    engine::SceneObject* exportButton = nullptr;
    engine::Label* exportNotice = nullptr;  // its parent is the notice's backing
    // A button of the save button's (the review's), on its right: while it shows, the two
    // are centred together.
    engine::SceneObject* exportNeighbour = nullptr;

    // The buttons' words in the language now chosen.
    void ShowWords();
    // The mover here may double: `caption` over double and roll.
    void ShowThrowChoice(const std::string& caption);
    // A double is offered: `caption`, and take and pass when it is answered on this device.
    void ShowAnswerChoice(const std::string& caption, bool answeredHere);
    // Under the save button: where the file went, or that it could not be saved.
    void ShowExportNotice(const std::string& text);
    void HideExportNotice();

    // Each frame during a match, before the pip plates are placed: the end card's score,
    // the save button under the card, the cube's place and face (turned to read upright
    // from `camera`).
    void Update(float dt, const Match& match, Screen shown, const engine::SceneObject* camera);
    // What the plates over a match keep off: the save button, its notice and the cube (at
    // its owner's end it stands on the box's rim).
    std::array<TurnFeedback::KeepOff, 3> KeepOff() const;

private:
    void UpdateEndCard(const Match& match, Screen shown);
    void PlaceExportButton();
    void UpdateCube(float dt, const Match& match, const engine::SceneObject* camera);

    engine::Component& host_;
    const GameConnections& seams_;
    MatchHud& hud_;
    float endCardHeight_ = 0.0f;  // the card's height as built, before match play grows it
};

}  // namespace bg
