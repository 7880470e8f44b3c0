// GameViews: the game's views, each owning its scene objects, for the builders that fill and
// bind them and the tests that press their buttons:
//   BoardView         the checkers and their flights, the cup and dice, the move markers
//   MenuScreens       the menus, their texts and the screen table
//   MatchHud          the name plates, the end screen, the emojis, the turn feedback
//   MatchPlayView     match play's cube on the bar, cube panel, end card score and save button
//   CameraViews       the camera's views and the box's lid
//   ComputerOpponent  the computer of a match against it, and the hint
//   ReviewView        the finished match's review: its button and its panel
#pragma once

namespace bg {

class BoardView;
class CameraViews;
class ComputerOpponent;
class MatchHud;
class MatchPlayView;
class MenuScreens;
class ReviewView;

struct GameViews {
    BoardView& board;
    MenuScreens& menus;
    MatchHud& hud;
    MatchPlayView& matchPlay;
    CameraViews& camera;
    ComputerOpponent& computer;
    ReviewView& review;
};

}  // namespace bg
