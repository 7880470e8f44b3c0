/*
 * Plays whole games from one random generator and gathers the choices player 2 faced in them.
 * Collect wraps the computer in a function that records before it answers, and PlayGame passes
 * that function to PlayTurn through an adapter. A seed repeats its games only while the order of
 * draws stays the same: one die for the starter, then two per turn.
 */
#include "SelfPlayCorpus.h"

#include "rules/NormalComputer.h"
#include "rules/PlayTurn.h"

namespace bg {

namespace {

constexpr int kMaxTurns = 2000;  // a game that long is stuck; end it

// A chooser made of a function.
class ChooserFunction : public MoveChooser {
public:
    explicit ChooserFunction(const SelfPlayCorpus::Chooser& choose) : choose_(choose) {}

    std::size_t Choose(const Board& board, const std::vector<int>& diceValuesLeft,
                       const std::vector<Move>& validMoves) override {
        return choose_(board, diceValuesLeft, validMoves);
    }

private:
    // Held by reference, so the function must outlive this object.
    const SelfPlayCorpus::Chooser& choose_;
};

}  // namespace

int SelfPlayCorpus::RollDie(std::mt19937& rng) {
    // The standard distributions may differ between libraries, a plain remainder does not: a draw
    // of 13 gives 13 % 6 + 1 = 2.
    return static_cast<int>(rng() % 6) + 1;
}

std::vector<int> SelfPlayCorpus::Roll(std::mt19937& rng) {
    const int a = RollDie(rng);
    const int b = RollDie(rng);
    if (a == b) {
        return {a, a, a, a};
    }
    return {a, b};
}

int SelfPlayCorpus::PlayGame(std::mt19937& rng, const Chooser& choose,
                             const std::function<void(const Board&)>& afterMove) {
    Board board;
    board.player1Turn = RollDie(rng) <= 3;
    ChooserFunction chooser(choose);
    for (int turn = 1; turn <= kMaxTurns; ++turn) {
        if (PlayTurn(board, Roll(rng), chooser,
                     [&afterMove](const Move&, const Board& after) { afterMove(after); })) {
            return turn;
        }
        // Skipped on a win, so the flag then still names the winner.
        board.player1Turn = !board.player1Turn;
    }
    return kMaxTurns;
}

std::vector<SelfPlayCorpus::Decision> SelfPlayCorpus::Collect(std::uint32_t seed,
                                                              std::size_t count) {
    std::mt19937 rng(seed);
    std::vector<Decision> decisions;
    decisions.reserve(count);
    NormalComputer computer;
    const Chooser recordAndChoose = [&decisions, count, &computer](const Board& board,
                                                                   const std::vector<int>& dice,
                                                                   const std::vector<Move>& moves) {
        // A game runs on after the last wanted decision, so the count is checked here too.
        if (!board.player1Turn && decisions.size() < count) {
            decisions.push_back(Decision{board, dice, moves});
        }
        return computer.Choose(board, dice, moves);
    };
    while (decisions.size() < count) {
        PlayGame(rng, recordAndChoose, [](const Board&) {});
    }
    return decisions;
}

}  // namespace bg
