// MatchExport: a match as the rules' record of it (MatchRecord), game by game, for the match
// file (.mat) the match-over screen and `bgtool export` write. The record comes from replaying
// the match's actions, so a match in progress or left early gives its games so far, the last
// one without a result.
#pragma once

#include <string>

#include "game/match/Match.h"
#include "rules/match/MatchRecord.h"

namespace bg {

MatchRecord RecordOf(const Match& match);

// The match file's text: RecordOf(match) written by WriteMatchFile.
std::string MatchFileOf(const Match& match);

}  // namespace bg
