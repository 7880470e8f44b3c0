/*
 * Plays whole games of the computer against itself and prints them as text. PlayGame rolls for the
 * start, then repeats a turn, a printout, a change of side and a new roll until someone wins or
 * the turn limit is reached. All dice come from one generator that runs on from game to game, so a
 * game's dice depend on the seed and on the rolls of the games before it.
 */
#include "SelfPlay.h"

#include <algorithm>
#include <string>

#include "rules/PlayTurn.h"

namespace bg {

namespace {

const char* PlayerName(bool player1) {
    return player1 ? "player 1 (W)" : "player 2 (B)";
}

std::string DiceText(const std::vector<int>& dice) {
    // Four values mean a double, so {3,3,3,3} reads "3-3 (double)". Otherwise two values are
    // expected, and at() throws if one is missing.
    if (dice.size() == 4) {
        return std::to_string(dice[0]) + "-" + std::to_string(dice[0]) + " (double)";
    }
    return std::to_string(dice.at(0)) + "-" + std::to_string(dice.at(1));
}

}  // namespace

SelfPlay::SelfPlay(std::uint32_t seed, std::ostream& out, bool quiet)
    : rng_(seed), out_(out), quiet_(quiet) {}

int SelfPlay::RollDie() {
    // The generator's sequence is fixed by the C++ standard while the library's distributions are
    // not, so the plain remainder gives the same dice for a seed on every platform.
    return static_cast<int>(rng_() % 6) + 1;
}

std::vector<int> SelfPlay::Roll() {
    // Two statements fix which die is drawn first; inside one expression the order could depend on
    // the compiler.
    const int a = RollDie();
    const int b = RollDie();
    return a == b ? std::vector<int>{a, a, a, a} : std::vector<int>{a, b};
}

void SelfPlay::PlayGame(int gameNumber) {
    Board board;
    int first = 0;
    int second = 0;
    // Both start at 0, so the loop runs at least once, and it repeats on ties. The opening roll is
    // thus never a double.
    while (first == second) {
        first = RollDie();
        second = RollDie();
    }
    board.player1Turn = first > second;
    std::vector<int> dice = {first, second};  // the opening values, player 1's first
    if (!quiet_) {
        out_ << "Game " << gameNumber << ": opening roll W " << first << ", B " << second << "; "
             << PlayerName(board.player1Turn) << " starts\n";
        PrintBoard(board);
    }

    int turn = 0;
    bool won = false;
    while (!won && turn < kMaxTurns) {
        ++turn;
        // Written down before the turn, so the text doesn't depend on what PlayTurn does with
        // `dice`.
        const std::string rolled = DiceText(dice);
        std::string played;
        won = PlayTurn(board, dice, computer_, [&played](const Move& move, const Board&) {
            played += played.empty() ? "" : " ";
            played += Describe(move);
        });
        if (!quiet_) {
            out_ << "\nTurn " << turn << ": " << PlayerName(board.player1Turn) << " rolls "
                 << rolled << ": " << (played.empty() ? "no move" : played) << '\n';
            PrintBoard(board);
        }
        // The side changes only when the game goes on, so after a win player1Turn still names the
        // winner, which the summary relies on.
        if (!won) {
            board.player1Turn = !board.player1Turn;
            dice = Roll();
        }
    }

    // The loser is the side not on turn: index 1 when player 1 has won, otherwise index 0. The
    // figure is used only after a win.
    const int loserOff = board.bearCount[board.player1Turn ? 1 : 0];
    if (quiet_) {
        out_ << "game " << gameNumber << ": ";
    } else {
        out_ << '\n';
    }
    if (won) {
        out_ << PlayerName(board.player1Turn) << " wins in " << turn << " turns, the loser has "
             << loserOff << " borne off\n";
    } else {
        out_ << "no winner after " << turn << " turns\n";
    }
    if (!quiet_) {
        out_ << '\n';
    }
}

std::string SelfPlay::Describe(const Move& move) {
    // Negative positions are the bar as a start and off the board as an end. The rest are board
    // indexes counted from 0, so a hit on entering may read "bar/20*".
    std::string text = move.checkerIndex < 0 ? "bar" : std::to_string(move.checkerIndex);
    text += '/';
    text += move.moveToPosition < 0 ? "off" : std::to_string(move.moveToPosition);
    if (move.isHit) {
        text += '*';
    }
    return text;
}

void SelfPlay::PrintBoard(const Board& board) {
    const auto cell = [&board](int i) {
        const int v = board.points[i];
        if (v == 0) {
            return std::string("  .");
        }
        std::string text = (v > 0 ? "W" : "B") + std::to_string(v > 0 ? v : -v);
        // Pads to three characters to line up with the indexes: "W2" gets one space and "B12"
        // none. The min keeps the unsigned subtraction from wrapping round on longer text.
        return std::string(3 - std::min<std::size_t>(3, text.size()), ' ') + text;
    };
    const auto row = [&](int from, int step) {
        std::string indices;
        std::string counts;
        for (int k = 0; k < 12; ++k) {
            // Twelve columns from `from` in steps of `step`, with a bar drawn after the sixth.
            const int i = from + k * step;
            if (k == 6) {
                indices += " |";
                counts += " |";
            }
            std::string index = std::to_string(i);
            indices += ' ' + std::string(3 - index.size(), ' ') + index;
            counts += ' ' + cell(i);
        }
        out_ << indices << '\n' << counts << '\n';
    };
    // The upper row runs 12 to 23 and the lower 11 to 0, so 12 stands above 11 and 23 above 0, as
    // on a board that folds back at the side.
    row(12, 1);
    row(11, -1);
    out_ << "  bar W" << board.checkersOnBar[0] << " B" << board.checkersOnBar[1] << "   off W"
         << board.bearCount[0] << " B" << board.bearCount[1] << '\n';
}

}  // namespace bg
