// Reading a .mat file into a MatchRecord (see MatchFile.h): the text is cut into
// games and their entries first, then every game is replayed under the rules.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "rules/match/DoublingCube.h"
#include "rules/match/MatchFile.h"
#include "rules/match/MatchScore.h"

namespace bg {

namespace {

// Past this many leading spaces a row's first entry stands in the right column.
constexpr std::size_t kRightColumnIndent = 12;
// A turn moves at most four checkers; a repeat count or chain beyond that is damage.
constexpr std::size_t kMostLegsOfATurn = 8;

// Being [[noreturn]], it lets callers use an optional right after the check that fails on an empty
// one.
[[noreturn]] void Fail(int line, const std::string& what) {
    throw MatchFileError("line " + std::to_string(line) + ": " + what);
}

// Gives a view into the same text, not a copy. Blank text is caught first; after that a last
// non-blank character must exist.
std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Counts characters, so a tab is one column; a blank text counts as indented by its whole length.
std::size_t Indent(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    return first == std::string_view::npos ? text.size() : first;
}

// The words are views into `text`, and entries keep them until the replay, so the buffer given to
// ReadMatchFile must stay alive during the whole read.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while ((at = text.find_first_not_of(" \t", at)) != std::string_view::npos) {
        // The last word has no blank after it; the minimum turns npos into the end of the text.
        const std::size_t end = std::min(text.find_first_of(" \t", at), text.size());
        words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

// A whole number of at most `digits` digits, or nullopt.
std::optional<int> Number(std::string_view text, std::size_t digits = 4) {
    // The digit limit also rules out overflow, as the default of 4 stops at 9999. Signs and empty
    // text are refused.
    if (text.empty() || text.size() > digits ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : text) {
        value = value * 10 + (c - '0');
    }
    return value;
}

// The colon must be attached, as in "31:", which keeps a throw apart from moves and plain numbers.
bool IsDice(std::string_view word) {
    return word.size() == 3 && word[0] >= '1' && word[0] <= '6' && word[1] >= '1' &&
           word[1] <= '6' && word[2] == ':';
}

// These words cut a row into its columns. Whatever else follows, such as "8/5" or "=>", belongs to
// the entry already begun.
bool BeginsEntry(std::string_view word) {
    return IsDice(word) || word == "Doubles" || word == "Takes" || word == "Drops" ||
           word == "Passes" || word == "Wins";
}

// One entry of a game: a side's throw and moves, double, answer or win.
struct Entry {
    // Kept because the rules are checked after the whole text has been cut, and an error must
    // still name its line.
    int line;
    int side;
    // The first word is the throw or keyword and decides how GameReplay handles the entry.
    std::vector<std::string_view> words;
};

struct GameText {
    int line;
    std::array<std::string, 2> names;
    // What the score line claims; ReadMatchFile compares it with the score that the replayed games
    // give.
    std::array<int, 2> score;
    std::vector<Entry> entries;
};

struct FileText {
    // Zero also means that the 'N point match' line has not been read yet.
    int length = 0;
    std::vector<GameText> games;
};

// " Ann : 3          Bob : 1"
void ReadScoreLine(std::string_view text, int line, GameText& game) {
    std::string_view rest = text;
    for (int side = 0; side < 2; ++side) {
        // The separator is a colon with a blank on both sides, so a name may contain blanks. In
        // "Ann : 3   Bob : 1" the first round takes "Ann" and "3" and leaves "   Bob : 1" for the
        // second.
        const std::size_t colon = rest.find(" : ");
        if (colon == std::string_view::npos) {
            Fail(line, "expected the score line 'Name : points   Name : points'");
        }
        game.names[side] = std::string(Trimmed(rest.substr(0, colon)));
        rest = rest.substr(colon + 3);
        // The points must start right after the separator; a second blank there gives an empty
        // number, which fails.
        const std::size_t end = std::min(rest.find_first_of(" \t"), rest.size());
        const std::optional<int> points = Number(rest.substr(0, end));
        if (!points || game.names[side].empty()) {
            Fail(line, "expected the score line 'Name : points   Name : points'");
        }
        game.score[side] = *points;
        rest = rest.substr(end);
    }
    if (!Trimmed(rest).empty()) {
        Fail(line, "unexpected text after the score line");
    }
}

// A numbered row: its one or two entries, the left one missing when the row is
// indented into the right column.
void ReadRow(std::string_view rest, int line, GameText& game) {
    // The indent is measured from behind the ')', so " 31: 8/5" is a left entry while a lone right
    // entry has a column of blanks before it.
    const bool leftEmpty = Indent(rest) >= kRightColumnIndent;
    std::vector<Entry> entries;
    for (const std::string_view word : Words(rest)) {
        if (BeginsEntry(word)) {
            // Side 0 is provisional: the side depends on the entry's place in the row, which the
            // last loop settles.
            entries.push_back({line, 0, {}});
        } else if (entries.empty()) {
            Fail(line, "expected a throw ('31:'), 'Doubles', 'Takes', 'Drops' or 'Wins', not '" +
                           std::string(word) + "'");
        }
        entries.back().words.push_back(word);
    }
    // An indented row has used up its left column, so it has room for one entry instead of two.
    if (entries.size() > (leftEmpty ? 1u : 2u)) {
        Fail(line, "more entries than the row's two columns");
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].side = leftEmpty || i == 1 ? 1 : 0;
        game.entries.push_back(entries[i]);
    }
}

// Walks the lines as a small state machine: match length, then for each game its 'Game N' line,
// score line and rows. Only the shape is checked here; whether doubles, moves and results are
// legal is left to GameReplay.
FileText Cut(std::string_view text) {
    FileText file;
    int line = 0;
    bool expectScore = false;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view raw = text.substr(0, end);
        // The minimum keeps substr within the text when the last line has no newline.
        text = text.substr(std::min(end + 1, text.size()));
        // Counted before blank and comment lines are skipped, so messages give the line as an
        // editor shows it.
        ++line;
        // Takes off the carriage return of Windows line ends, which would otherwise stick to the
        // last word.
        if (!raw.empty() && raw.back() == '\r') {
            raw.remove_suffix(1);
        }
        const std::string_view trimmed = Trimmed(raw);
        if (trimmed.empty() || trimmed.front() == ';') {
            continue;
        }
        const std::vector<std::string_view> words = Words(trimmed);
        // Tested before the other line kinds, because a player's name may begin with "Game" or
        // look like a row number.
        if (expectScore) {
            ReadScoreLine(raw, line, file.games.back());
            expectScore = false;
        } else if (file.length == 0) {
            // Only two digits are read here; whether the length is one a match can have is decided
            // by MatchScore's constructor.
            const std::optional<int> length = Number(words[0], 2);
            if (words.size() != 3 || !length || words[1] != "point" || words[2] != "match") {
                Fail(line, "expected 'N point match'");
            }
            file.length = *length;
        } else if (words[0] == "Game") {
            // An empty optional never equals the expected number, so this refuses a word that is
            // no number as well as a game out of sequence.
            if (words.size() != 2 || Number(words[1]) != static_cast<int>(file.games.size()) + 1) {
                Fail(line, "expected 'Game " + std::to_string(file.games.size() + 1) + "'");
            }
            file.games.push_back({line, {}, {}, {}});
            expectScore = true;
        } else if (file.games.empty()) {
            Fail(line, "expected 'Game 1'");
        } else if (const std::size_t paren = trimmed.find(')');
                   paren != std::string_view::npos && Number(trimmed.substr(0, paren))) {
            // Cut from the raw line, since ReadRow needs the blanks behind the ')' to tell the
            // columns apart.
            const std::size_t start = raw.find(')') + 1;
            ReadRow(raw.substr(start), line, file.games.back());
        } else if (words[0] == "Wins") {
            // A 'Wins' line without a row number is measured from the start of the line, hence the
            // doubled limit: 9 blanks mean player 1, 24 or more player 2.
            const int side = Indent(raw) >= 2 * kRightColumnIndent ? 1 : 0;
            file.games.back().entries.push_back({line, side, words});
        } else {
            Fail(line, "not a line of a match file");
        }
    }
    if (file.length == 0) {
        Fail(line, "expected 'N point match'");
    }
    // The text ended right after a 'Game N' line.
    if (expectScore) {
        Fail(line, "the game has no score line");
    }
    return file;
}

// One leg of a written move: from a point to a point, as "pips to go" of the mover (a
// checker on the bar has 25 to go, one borne off none).
struct Leg {
    // Counted from the mover's own side, so a legal leg runs downwards for either player.
    int fromPips;
    int toPips;
};

// One more than the highest point, so that entering from the bar also counts down, as 25 to 22 for
// "bar/22".
constexpr int kBarPips = 25;

// Board index 5 is 6 pips for player 1. Player 2 runs the other way, so with 24 points index 18 is
// its 6.
int PipsOf(int boardIndex, int side) {
    return side == 0 ? boardIndex + 1 : Board::kPointCount - boardIndex;
}

// A move from the bar has no starting point on the board, so its checkerIndex is not consulted.
int FromPips(const Move& move, int side) {
    return move.moveType == MoveType::OffBar ? kBarPips : PipsOf(move.checkerIndex, side);
}

int ToPips(const Move& move, int side) {
    return move.moveType == MoveType::Bear ? 0 : PipsOf(move.moveToPosition, side);
}

// "24/18*", "bar/22", "6/off", "8/5(2)", "24/18/13": the legs, repeats spelled out.
void AddLegs(std::string_view word, int line, std::vector<Leg>& legs) {
    // Fail throws, so the code after a call to `bad` is not reached even though the lambda itself
    // returns void.
    const auto bad = [&] { Fail(line, "'" + std::string(word) + "' is not a move"); };
    int repeats = 1;
    if (const std::size_t open = word.find('('); open != std::string_view::npos) {
        // For "8/5(2)" the bracket is at 3 and the length is 6, so one character, "2", is read as
        // the count.
        const std::optional<int> count =
            word.back() == ')' ? Number(word.substr(open + 1, word.size() - open - 2), 1)
                               : std::nullopt;
        if (!count || *count < 1 || *count > 4) {
            bad();
        }
        repeats = *count;
        word = word.substr(0, open);
    }
    std::vector<int> stops;
    std::size_t at = 0;
    // Runs while `at` is no more than the length, so that "8/" yields an empty last part and is
    // refused. After the final part `at` is past the end, which is how "off" is known to come
    // last.
    while (at <= word.size()) {
        const std::size_t slash = std::min(word.find('/', at), word.size());
        std::string_view part = word.substr(at, slash - at);
        at = slash + 1;
        // The hit mark is dropped without a check; what is hit follows from the board when the
        // move is played.
        if (!part.empty() && part.back() == '*') {
            part.remove_suffix(1);
        }
        const std::optional<int> point = Number(part, 2);
        // "bar" can only be the first stop, as a checker never moves back onto it by its own move.
        if (part == "bar" && stops.empty()) {
            stops.push_back(kBarPips);
        } else if (part == "off" && at > word.size()) {
            stops.push_back(0);
        } else if (point && *point >= 1 && *point <= Board::kPointCount) {
            stops.push_back(*point);
        } else {
            bad();
        }
    }
    if (stops.size() < 2) {
        bad();
    }
    // The whole chain is repeated: "24/18/13(2)" gives 24-18, 18-13, 24-18, 18-13.
    for (int r = 0; r < repeats; ++r) {
        for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
            if (stops[i] <= stops[i + 1]) {
                bad();
            }
            legs.push_back({stops[i], stops[i + 1]});
        }
    }
    // `legs` already holds the turn's earlier words, so the limit applies to the turn and also
    // bounds the depth of the search.
    if (legs.size() > kMostLegsOfATurn) {
        Fail(line, "more moves than a turn can have");
    }
}

// Finds listed moves, one after the other, that play `legs` in order and leave no
// move in force: a leg may be one listed move or several of the same checker.
class TurnSearch {
public:
    // `wholeTurn`: the play must leave no move in force (false for the last turn of a
    // match left during it).
    TurnSearch(int side, MoveRule rule, const std::vector<Leg>& legs, bool wholeTurn)
        : side_(side), rule_(rule), legs_(legs), wholeTurn_(wholeTurn) {}

    // With no legs written, Search goes straight to its end test: a bare throw is accepted if no
    // move is in force, or if the turn may be left unfinished.
    bool Find(const Board& board, const std::vector<int>& dice) {
        moves_.clear();
        return Search(board, dice, 0, legs_.empty() ? 0 : legs_[0].fromPips);
    }

    const std::vector<Move>& Moves() const { return moves_; }
    bool Won() const { return won_; }

private:
    // A depth-first search with backtracking. `fromPips` is where the leg's checker stands now,
    // which differs from the leg's start once part of the leg has been played.
    bool Search(const Board& board, const std::vector<int>& dice, std::size_t leg, int fromPips) {
        if (leg == legs_.size()) {
            // All legs are placed. A complete turn must also have used its dice or have no move
            // left, so a file cannot leave out a move the rule demands.
            return !wholeTurn_ || dice.empty() || MovesInForce(board, dice, rule_).empty();
        }
        if (dice.empty()) {
            return false;
        }
        // A move that plays the whole leg first: a leg written as one move was one
        // move of the list when it could be.
        const std::vector<Move> listed = MovesInForce(board, dice, rule_);
        // For "24/13" with 6 and 5, a listed move from 24 to 13 is tried first. The second pass
        // takes shorter moves, such as 24 to 18, and searches the same leg again from 18.
        for (const bool wholeLeg : {true, false}) {
            for (std::size_t i = 0; i < listed.size(); ++i) {
                const Move& move = listed[i];
                const auto before = listed.begin() + static_cast<std::ptrdiff_t>(i);
                const int movePips = ToPips(move, side_);
                // Skips moves of other checkers, moves of the other pass and moves that run beyond
                // the leg's end. A move equal to an earlier one in the list would lead to the same
                // failed search, so it is skipped too.
                if (FromPips(move, side_) != fromPips ||
                    (movePips == legs_[leg].toPips) != wholeLeg || movePips < legs_[leg].toPips ||
                    std::find(listed.begin(), before, move) != before) {
                    continue;
                }
                if (TryMove(board, move, leg, wholeLeg)) {
                    return true;
                }
            }
        }
        return false;
    }

    // Plays `move` and searches on from there: the next leg when it ends this one.
    bool TryMove(const Board& board, const Move& move, std::size_t leg, bool legDone) {
        // Played on a copy, so a failed try needs no undo on the board, only the removal from
        // moves_ below.
        Board next = board;
        const bool won = next.ApplyMove(move);
        moves_.push_back(move);
        const bool lastLeg = leg + 1 == legs_.size();
        // A winning move ends the game and must finish the last leg; legs still to come could not
        // be played. The end test for unused dice is passed over, since no further move is due.
        if (won) {
            if (legDone && lastLeg) {
                won_ = true;
                return true;
            }
        } else if (legDone ? Search(next, move.diceValuesLeft, leg + 1,
                                    lastLeg ? 0 : legs_[leg + 1].fromPips)
                           : Search(next, move.diceValuesLeft, leg, ToPips(move, side_))) {
            return true;
        }
        moves_.pop_back();
        return false;
    }

    int side_;
    MoveRule rule_;
    // A reference, so the caller's list must outlive the search.
    const std::vector<Leg>& legs_;
    bool wholeTurn_;
    std::vector<Move> moves_;
    bool won_ = false;
};

const char* SideName(int side) {
    return side == 0 ? "player 1" : "player 2";
}

// Replays one game's entries under the rules into its record.
class GameReplay {
public:
    // Both references are kept: the score must stay as it was before this game until the replay is
    // finished, and the record must not move in memory.
    GameReplay(const MatchScore& score, GameRecord& record) : score_(score), record_(record) {
        record_.scoreBefore = score.Score();
        record_.crawford = score.IsCrawfordGame();
    }

    // `lastOfFile`: the file's last entry, which may be a turn left before its end.
    void Play(const Entry& entry, bool lastOfFile) {
        line_ = entry.line;
        lastOfFile_ = lastOfFile;
        if (record_.result) {
            Fail(line_, "the game is already over");
        }
        const std::string_view word = entry.words[0];
        if (IsDice(word)) {
            Roll(entry);
        } else if (word == "Doubles") {
            Double(entry);
        } else if (word == "Takes" || word == "Passes" || word == "Drops") {
            Answer(entry, word == "Takes");
        } else {
            Wins(entry);
        }
    }

    bool Over() const { return record_.result.has_value(); }

private:
    void Roll(const Entry& entry) {
        const int side = entry.side;
        // IsDice has already confirmed both characters as 1 to 6, so the subtraction gives the
        // die.
        const std::array<int, 2> dice = {entry.words[0][0] - '0', entry.words[0][1] - '0'};
        // Either side may make the opening throw; from then on the sides alternate through
        // aboutToThrow_.
        const bool opening = aboutToThrow_ == -1;
        if (cube_.OfferPending()) {
            Fail(line_, "a throw while a double waits for its answer");
        }
        // Each player throws one die to open, and equal dice decide nobody.
        if (opening && dice[0] == dice[1]) {
            Fail(line_, "the opening throw cannot be a double");
        }
        if (!opening && side != aboutToThrow_) {
            Fail(line_, std::string("a throw of ") + SideName(side) + " out of turn");
        }
        if (decided_) {
            Fail(line_, "a throw after the last checker is off");
        }
        std::vector<Leg> legs;
        for (std::size_t i = 1; i < entry.words.size(); ++i) {
            AddLegs(entry.words[i], line_, legs);
        }
        // Set before the search because MovesInForce is not given a side and must learn the mover
        // from the board.
        board_.player1Turn = side == 0;
        // Equal dice are played four times: 3 and 3 become 3, 3, 3, 3.
        const std::vector<int> values = dice[0] == dice[1]
                                            ? std::vector<int>{dice[0], dice[0], dice[0], dice[0]}
                                            : std::vector<int>{dice[0], dice[1]};
        // Only the last entry of the file may stop before the dice are used.
        TurnSearch search(side, score_.Rule(), legs, !lastOfFile_);
        if (!search.Find(board_, values)) {
            std::string written;
            for (const std::string_view w : entry.words) {
                written += (written.empty() ? "" : " ") + std::string(w);
            }
            Fail(line_, "'" + written + "' is not a play the rules allow for " + SideName(side));
        }
        // The search worked on copies, so its moves are now played on the real board, which the
        // next throw and the gammon count in Wins depend on.
        for (const Move& move : search.Moves()) {
            board_.ApplyMove(move);
        }
        decided_ = search.Won();
        record_.actions.push_back(RecordedAction::Roll(side, dice, search.Moves()));
        aboutToThrow_ = 1 - side;
    }

    void Double(const Entry& entry) {
        const std::optional<int> value = entry.words.size() == 3 && entry.words[1] == "=>"
                                             ? Number(entry.words[2], 2)
                                             : std::nullopt;
        // The written value is the one after the take, so with the cube at 2 the text must be
        // "Doubles => 4".
        if (!value || *value != 2 * cube_.Value()) {
            Fail(line_, "expected 'Doubles => " + std::to_string(2 * cube_.Value()) + "'");
        }
        // The cube does not see the board, so a double after the last checker is off has to be
        // refused here. Before the opening throw aboutToThrow_ is -1, which matches no side, and
        // CanDouble answers NotOnRoll.
        const CubeRefusal refusal =
            decided_ ? CubeRefusal::NoCube : cube_.Double(entry.side, aboutToThrow_, score_);
        if (refusal != CubeRefusal::None) {
            Fail(line_, std::string("a double the rules refuse: ") + CubeRefusalText(refusal));
        }
        record_.actions.push_back(RecordedAction::Cube(RecordedAction::Kind::Double, entry.side));
    }

    void Answer(const Entry& entry, bool take) {
        if (entry.words.size() != 1) {
            Fail(line_, "unexpected text after '" + std::string(entry.words[0]) + "'");
        }
        CubeRefusal refusal = CubeRefusal::None;
        if (take) {
            refusal = cube_.Take(entry.side);
        } else {
            // The result is held in passed_ until a 'Wins' entry confirms it; the game does not
            // count as over before that.
            passed_ = cube_.Pass(entry.side, &refusal);
        }
        if (refusal != CubeRefusal::None) {
            Fail(line_, std::string("an answer the rules refuse: ") + CubeRefusalText(refusal));
        }
        record_.actions.push_back(RecordedAction::Cube(
            take ? RecordedAction::Kind::Take : RecordedAction::Kind::Pass, entry.side));
    }

    void Wins(const Entry& entry) {
        const std::vector<std::string_view>& w = entry.words;
        // With fewer than three words `points` stays empty, and the test below then stops before
        // it reads w[2].
        const std::optional<int> points = w.size() >= 3 ? Number(w[1], 3) : std::nullopt;
        const bool tail =
            w.size() == 3 || (w.size() == 6 && w[3] == "and" && w[4] == "the" && w[5] == "match");
        if (!points || (w[2] != "point" && w[2] != "points") || !tail) {
            Fail(line_, "expected 'Wins N points' or 'Wins N points and the match'");
        }
        const int winner = entry.side;
        GameResult result;
        // A pass fixes winner and points, a game borne off gets its points from the final board,
        // and otherwise the written points must explain themselves.
        if (passed_) {
            result = *passed_;
        } else if (decided_) {
            result = GameResult::BorneOff(board_, winner, cube_.Value());
        } else {
            // A game given up: the points say how, 1 to 3 times the cube.
            const int ending = *points / cube_.Value();
            // With the cube at 2, 4 points are a gammon; 3 leave a remainder, and 8 would be four
            // times the cube, so both are refused. A double still waiting must be answered first.
            if (*points % cube_.Value() != 0 || ending < 1 || ending > 3 || cube_.OfferPending()) {
                Fail(line_,
                     "a win of " + std::to_string(*points) + " points the game cannot have given");
            }
            result = {winner, static_cast<GameEnding>(ending), false, *points};
        }
        // After a pass the winner is the doubler, so a 'Wins' in the other column fails here, as
        // do points that differ from the cube's value.
        if (result.winner != winner || result.points != *points) {
            Fail(line_, "the game gives " + std::string(SideName(result.winner)) + " " +
                            std::to_string(result.points) + " points, not " +
                            std::string(SideName(winner)) + " " + std::to_string(*points));
        }
        record_.result = result;
    }

    const MatchScore& score_;
    GameRecord& record_;
    int line_ = 0;
    Board board_;
    DoublingCube cube_;
    int aboutToThrow_ = -1;  // -1 until the opening throw
    bool lastOfFile_ = false;
    bool decided_ = false;  // the last checker is off
    std::optional<GameResult> passed_;
};

}  // namespace

// Cuts the whole text first, so a malformed line is reported before any breach of the rules, even
// one in an earlier game. The games are then replayed in order, with `score` carrying the match
// from one to the next.
MatchRecord ReadMatchFile(std::string_view text) {
    const FileText file = Cut(text);
    MatchRecord record;
    record.length = file.length;
    // Built inside a lambda so that a length MatchScore refuses reaches the caller as a
    // MatchFileError, like the other faults of a file.
    MatchScore score = [&] {
        try {
            return MatchScore(file.length);
        } catch (const std::invalid_argument& error) {
            throw MatchFileError(std::string("line 1: ") + error.what());
        }
    }();
    for (std::size_t g = 0; g < file.games.size(); ++g) {
        const GameText& game = file.games[g];
        if (g == 0) {
            record.names = game.names;
        }
        if (score.Over()) {
            Fail(game.line, "a game after the end of the match");
        }
        // Compared before the game is played: a wrong score would change the Crawford game and
        // with it whether the cube may be turned.
        if (game.score != score.Score()) {
            Fail(game.line + 1, "the score line says " + std::to_string(game.score[0]) + "-" +
                                    std::to_string(game.score[1]) + ", the games before give " +
                                    std::to_string(score.Points(0)) + "-" +
                                    std::to_string(score.Points(1)));
        }
        // The reference stays valid for this round, because the vector grows again only after the
        // replay that holds it is gone.
        GameRecord& played = record.games.emplace_back();
        GameReplay replay(score, played);
        for (std::size_t e = 0; e < game.entries.size(); ++e) {
            // True for one entry at most, the final one of the final game.
            const bool last = g + 1 == file.games.size() && e + 1 == game.entries.size();
            replay.Play(game.entries[e], last);
        }
        // A game without a 'Wins' is accepted at the end of the file, where the match was left;
        // its result stays empty and it adds nothing to the score.
        if (!replay.Over()) {
            if (g + 1 < file.games.size()) {
                Fail(file.games[g + 1].line, "the game before has no result");
            }
            break;
        }
        // Done after the replay, which reads the same score object while it checks doubles and
        // moves.
        score.Record(*played.result);
    }
    return record;
}

}  // namespace bg
