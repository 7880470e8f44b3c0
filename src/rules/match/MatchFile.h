// MatchFile: matches in the plain-text match format (.mat) that backgammon programs
// import and export.
//
//    5 point match
//
//    Game 1
//    Ann : 0                          Bob : 0
//     1) 31: 8/5 6/5                  64: 24/18 13/9
//     2) Doubles => 2                 Takes
//     3) 62: 24/18* 13/11             43: bar/21 13/10
//    ...
//         Wins 2 points
//
// Player 1 is the left column and player 2 the right. Points are numbered from each
// player's own side (24 down to 1, "bar" and "off"), a hit is marked "*", and every
// move of the list is written as it was played (a checker using both dice as one
// move, "24/13", or as two, "24/18 18/13"). A single game is a 1-point match. A game
// still on (a match left early) ends after its last action, without "Wins"; its last turn
// may stop before the dice are used.
//
// The reader takes our files and the usual variants of other programs' (repeats as
// "8/5(2)", chains as "24/18/13", "Passes" for "Drops", comment lines beginning with
// ';'). It replays every move on the board under the rule in force (the free rule in
// a 1-point match, the standard one in longer matches) and checks every double, answer
// and score line against the rules, so what it returns can be replayed step by step.
// A file lists which checkers moved, not which die each used: where a bear-off could
// use either die, the reader takes the first move of the list that lets the rest of
// the turn be played as written.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "rules/match/MatchRecord.h"

namespace bg {

// A file that is not a match the rules allow: the message names the line and what
// is wrong with it.
class MatchFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file's text; names are written with control characters and colons replaced.
std::string WriteMatchFile(const MatchRecord& record);

// The moves of one turn of `side` as a match file writes them ("8/5 6/5", "bar/21*").
std::string TurnText(const std::vector<Move>& moves, int side);

// The record of a file's text; throws MatchFileError.
MatchRecord ReadMatchFile(std::string_view text);

// A name as a match file can hold it: control characters become spaces, colons
// (the score line's separator) full stops, outer spaces go; an empty name becomes
// `fallback`.
std::string MatchFileName(std::string_view name, std::string_view fallback);

}  // namespace bg
