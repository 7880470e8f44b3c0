// Writing a MatchRecord as a .mat file (see MatchFile.h).
#include <cstddef>
#include <string>

#include "rules/match/MatchFile.h"

namespace bg {

namespace {

// Column widths: "NNN) " before the left entry, which the right entry follows.
constexpr std::size_t kNumberWidth = 5;
// A right entry starts at column 5 + 28 = 33 counted from 0; the game heading and player 2's
// result line use the same sum, so a change here moves all three together.
constexpr std::size_t kLeftWidth = 28;

// A player's own point number of a board index: player 1 counts index + 1, player 2
// 24 - index.
std::string PointName(int index, int side) {
    // Index 5 is "6" for player 1 and 24 - 5 = "19" for player 2.
    return std::to_string(side == 0 ? index + 1 : Board::kPointCount - index);
}

// Each end is named on its own, so checkerIndex is not read for a move off the bar, nor
// moveToPosition for one bearing off. Player 1 hitting from index 12 to index 7 gives "13/8*".
std::string MoveText(const Move& move, int side) {
    const std::string from =
        move.moveType == MoveType::OffBar ? "bar" : PointName(move.checkerIndex, side);
    const std::string to =
        move.moveType == MoveType::Bear ? "off" : PointName(move.moveToPosition, side);
    return from + "/" + to + (move.isHit ? "*" : "");
}

std::string Plural(int points) {
    return std::to_string(points) + (points == 1 ? " point" : " points");
}

// The text of one action; `cube` is the cube's value before it.
std::string ActionText(const RecordedAction& action, int cube) {
    switch (action.kind) {
        case RecordedAction::Kind::Roll: {
            const std::string moves = TurnText(action.moves, action.side);
            // The dice are joined as text, not added: 3 and 1 give "31:". With no moves played the
            // entry ends at the colon, without a trailing space.
            return std::to_string(action.dice[0]) + std::to_string(action.dice[1]) + ":" +
                   (moves.empty() ? "" : " " + moves);
        }
        case RecordedAction::Kind::Double:
            // The offer shows the value the cube would have if taken; WriteMatchFile raises its
            // own count only at the take.
            return "Doubles => " + std::to_string(2 * cube);
        case RecordedAction::Kind::Take:
            return "Takes";
        case RecordedAction::Kind::Pass:
            return "Drops";
    }
    return {};
}

void AppendPadded(std::string& out, const std::string& text, std::size_t width) {
    out += text;
    // At least one space always follows, so a text as wide as the column or wider pushes the next
    // entry right instead of running into it.
    out.append(text.size() < width ? width - text.size() : 1, ' ');
}

// The numbered rows of one game, each a left (player 1) and a right (player 2) entry.
// A left entry always begins a row; a right entry ends the row it finds open, or
// stands in a row of its own.
class GameRows {
public:
    // Rows go straight into the caller's string, which must outlive this object. The caller has to
    // call Finish before appending anything else, or an open left entry would be missing or land
    // too late.
    explicit GameRows(std::string& out) : out_(out) {}

    void Add(int side, const std::string& text) {
        if (side == 0) {
            // Two left entries in a row give two rows, the first with no right entry.
            Finish();
            left_ = text;
            open_ = true;
            return;
        }
        // left_ keeps its text after its row is written, so open_ alone tells whether it still
        // counts. When player 2 acts first, the left column is blank.
        Write(open_ ? left_ : std::string(), text);
        open_ = false;
    }

    void Finish() {
        if (open_) {
            Write(left_, {});
            open_ = false;
        }
    }

private:
    void Write(const std::string& left, const std::string& right) {
        const std::string number = std::to_string(++number_) + ") ";
        // "1) " gets two spaces and "10) " one; from "1000) " on there is no padding and the row
        // shifts right.
        out_.append(number.size() < kNumberWidth ? kNumberWidth - number.size() : 0, ' ');
        out_ += number;
        if (right.empty()) {
            out_ += left;
        } else {
            AppendPadded(out_, left, kLeftWidth);
            out_ += right;
        }
        out_ += '\n';
    }

    std::string& out_;
    bool open_ = false;
    std::string left_;
    int number_ = 0;
};

}  // namespace

std::string TurnText(const std::vector<Move>& moves, int side) {
    std::string text;
    for (const Move& move : moves) {
        text += (text.empty() ? "" : " ") + MoveText(move, side);
    }
    return text;
}

std::string MatchFileName(std::string_view name, std::string_view fallback) {
    std::string clean;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // A line break in a name would split the heading line, and a colon would blur the " : "
        // before the score. The unsigned cast keeps bytes from 0x80 up, as in UTF-8 names, from
        // comparing as negative and being blanked.
        clean += byte < 0x20 || byte == 0x7f ? ' ' : c == ':' ? '.' : c;
    }
    const std::size_t first = clean.find_first_not_of(' ');
    if (first == std::string::npos) {
        return std::string(fallback);
    }
    // A character other than a space exists here, so the second search cannot fail. "  Ann " has
    // first 2 and last 4, giving length 3.
    return clean.substr(first, clean.find_last_not_of(' ') - first + 1);
}

std::string WriteMatchFile(const MatchRecord& record) {
    const std::array<std::string, 2> names = {MatchFileName(record.names[0], "Player 1"),
                                              MatchFileName(record.names[1], "Player 2")};
    std::string out = " " + std::to_string(record.length) + " point match\n";
    for (std::size_t g = 0; g < record.games.size(); ++g) {
        const GameRecord& game = record.games[g];
        out += "\n Game " + std::to_string(g + 1) + "\n";
        AppendPadded(out, " " + names[0] + " : " + std::to_string(game.scoreBefore[0]),
                     kNumberWidth + kLeftWidth);
        out += names[1] + " : " + std::to_string(game.scoreBefore[1]) + "\n";

        GameRows rows(out);
        // Each game starts with a centred cube of 1, so the count must not carry over from the
        // game before.
        int cube = 1;
        for (const RecordedAction& action : game.actions) {
            rows.Add(action.side, ActionText(action, cube));
            // This comes after the action's text is made. Double prints 2, Take lifts the cube to
            // 2, and the next Double prints 4; a Pass leaves it alone.
            cube *= action.kind == RecordedAction::Kind::Take ? 2 : 1;
        }
        rows.Finish();
        if (game.result) {
            const int winner = game.result->winner;
            // The score at the start of the game plus its points decides the ending: 3 + 2 in a
            // match to 5 adds "and the match".
            const int total = game.scoreBefore[winner] + game.result->points;
            std::string wins = "Wins " + Plural(game.result->points);
            wins += total >= record.length ? " and the match" : "";
            out.append(winner == 0 ? kNumberWidth : kNumberWidth + kLeftWidth, ' ');
            out += wins + "\n";
        }
    }
    return out;
}

}  // namespace bg
