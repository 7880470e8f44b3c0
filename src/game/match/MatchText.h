// MatchText: a match saved as text and restored from it. The text is the match's setup and
// its actions, one per line, in the order they were taken; restoring replays them on a new
// match, so the restored match equals the saved one in every field, and every action is
// checked again by the rules as it was the first time.
//
// Version 2, lines separated by "\n" (a final "\n" is optional):
//   backgammon-match 2
//   type T                    GameType: 0 against the computer, 1 two here, 2 online
//   lan L                     1 for a private online match by join code, else 0
//   length N                  points to win: 1 (the single game), 3, 5, 7 or 11
//   side 0 KIND LEVEL NAME    KIND person|computer|remote, LEVEL normal|strong; NAME is the
//   side 1 KIND LEVEL NAME    rest of the line, with "%", control bytes and DEL as %XX
//   then the actions:
//   throw D                   the opening die of the mover
//   throw D0 D1               any other throw
//   list | first | move I | done | pass | remote
//   double | take | drop | next-game      match play: the cube, and the next game
//   leave abandoned|opponent-left|rules-broken
//   then what the other device sent that is held (online only):
//   held-move I               one line per held move, in order
//   held-dice D0 D1           the held throw (-1 for a die not thrown)
//   held-double               a held double of the other device
//   end
// Version 1 is version 2 without the length line: a single game.
// A text that is of another version, cut short, damaged, or whose actions the rules refuse
// is refused whole with a MatchTextError naming the line and what is wrong.
//
// To add an action: a struct in MatchAction.h, its rule in Match::Apply, a word here (write
// and parse). A change that older texts cannot be read under raises kVersion; Parse then
// keeps reading the older versions it knows.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "game/match/Match.h"

namespace bg {

class MatchTextError : public std::runtime_error {
public:
    explicit MatchTextError(const std::string& message) : std::runtime_error(message) {}
};

class MatchText {
public:
    static constexpr int kVersion = 2;

    static std::string Write(const Match& match);
    // The match saved in `text`; throws MatchTextError.
    static Match Parse(std::string_view text);
};

}  // namespace bg
