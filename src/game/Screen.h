// Screen: the screens of the game. Each is one row of the screen table (ScreenTable.cpp):
// which menu, match and message objects it shows, hides or leaves as they were.
#pragma once

namespace bg {

enum class Screen {
    Menu,                // the top menu, reached back from another menu screen
    MenuAfterMatch,      // the top menu at the end of a return, after its interstitial
    TwoPlayerChoice,     // options 3 and 4
    SetupComputer,       // the setup screen of option 0: name field 1, play
    SetupOnline,         // option 2: name field 1, play
    SetupTwoHere,        // option 3: both name fields, play
    SetupJoinCode,       // option 4: name field 1, the join-code field, play
    Starting,            // a local match waits for its interstitial
    Connecting,          // the loading screen with the spinner
    ConnectingWithCode,  // the same with the join-code panel of a private game's host
    Message,             // the loading screen with a message, spinner hidden
    Opening,             // a match starts: the lid opens, the checkers fly in
    MatchMoving,         // back and view hidden: a checker travels or the view turns
    MatchChoosing,       // back and view shown (and the emoji controls online)
    CubeChoice,          // match play: double or roll, or take or pass, before a throw
    GameOverCard,        // match play: the between-games card
    MatchWon,            // the winner's end screen and the trophy
    Review,              // the finished match's review: its panel over the board
    OpponentLeft,        // the end screen naming the player who left
    Returning,           // the checkers fly off, the camera goes back to the menu
};

}  // namespace bg
