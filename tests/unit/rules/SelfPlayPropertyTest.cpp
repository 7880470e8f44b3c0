// Properties over many seeded games: the board stays consistent, listing never changes
// it, the two sides' rules mirror each other, and the computer's choices equal those of
// the plain recursion.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

#include "ReferenceComputerPlayer.h"
#include "SelfPlayCorpus.h"
#include "TestBoards.h"
#include "rules/NormalComputer.h"

namespace bg {
namespace {

// Plays seeded games and random positions through Board and checks properties that hold for any
// position, not single expected answers. Small helpers turn boards and moves into values that
// compare directly, and the tests run them over every decision they are given. In the played games
// a chooser checks each listing before it picks a move, while a second callback counts the
// checkers. The last two tests hold the computer's choice against ReferenceComputerPlayer by its
// index in the same move list.
bool SameBoard(const Board& a, const Board& b) {
    return a.points == b.points && a.checkersOnBar == b.checkersOnBar &&
           a.bearCount == b.bearCount && a.player1Turn == b.player1Turn;
}

// Both sides keep 15 checkers and no count is negative where it must not be.
bool Consistent(const Board& board) {
    // Counts what lies off the points first, then the loop adds the points. The sign of a count
    // tells the side: 2 adds two to total[0], -3 adds three to total[1], and an empty point adds
    // nothing.
    std::array<int, 2> total = {board.checkersOnBar[0] + board.bearCount[0],
                                board.checkersOnBar[1] + board.bearCount[1]};
    for (const int count : board.points) {
        total[count > 0 ? 0 : 1] += count > 0 ? count : -count;
    }
    return total[0] == 15 && total[1] == 15 && board.checkersOnBar[0] >= 0 &&
           board.checkersOnBar[1] >= 0 && board.bearCount[0] >= 0 && board.bearCount[1] >= 0;
}

using MoveKey = std::tuple<int, int, bool, std::vector<int>, int>;

// Gives a move as a tuple that can be ordered. With mirrored set, point 5 becomes 23 - 5 = 18,
// while the -1 used for the bar and for bearing off stays as it is.
MoveKey KeyOf(const Move& move, bool mirrored) {
    const auto flip = [mirrored](int index) { return mirrored && index >= 0 ? 23 - index : index; };
    return {flip(move.checkerIndex), flip(move.moveToPosition), move.isHit, move.diceValuesLeft,
            static_cast<int>(move.moveType)};
}

// Lists the mirrored position's moves, turns their points back and compares both lists as
// multisets. The order of listing may differ, but a move listed twice on one side must be listed
// twice on the other.
bool MirrorsTheOtherSide(const Board& board, const std::vector<int>& dice,
                         const std::vector<Move>& moves) {
    std::multiset<MoveKey> own;
    std::multiset<MoveKey> mirrored;
    for (const Move& move : moves) {
        own.insert(KeyOf(move, false));
    }
    for (const Move& move : Mirrored(board).GetValidMoves(dice)) {
        mirrored.insert(KeyOf(move, true));
    }
    return own == mirrored;
}

bool WellFormed(const Move& move) {
    switch (move.moveType) {
        case MoveType::Move:
            return move.checkerIndex >= 0 && move.checkerIndex < 24 && move.moveToPosition >= 0 &&
                   move.moveToPosition < 24;
        case MoveType::Bear:
            return move.checkerIndex >= 0 && move.moveToPosition == -1 && !move.isHit;
        case MoveType::OffBar:
            return move.checkerIndex == -1 && move.moveToPosition >= 0;
    }
    // Reached when moveType holds none of the three values, which counts as malformed.
    return false;
}

TEST(RulesSelfPlay, RandomGamesKeepTheBoardConsistent) {
    std::mt19937 rng(20261223);
    int failures = 0;
    long moves = 0;
    const SelfPlayCorpus::Chooser checkAndPickAtRandom =
        [&](const Board& board, const std::vector<int>& dice, const std::vector<Move>& listed) {
            // The copy has to be taken before the second listing, because board is a reference to
            // the position being listed.
            const Board before = board;
            if (board.GetValidMoves(dice) != listed || !SameBoard(board, before)) {
                ADD_FAILURE() << "listing moves changed the board or the list";
                ++failures;
            }
            if (!std::all_of(listed.begin(), listed.end(), WellFormed)) {
                ADD_FAILURE() << "a listed move has fields that do not match its type";
                ++failures;
            }
            if (!MirrorsTheOtherSide(board, dice, listed)) {
                ADD_FAILURE() << "the mirrored position lists different moves";
                ++failures;
            }
            ++moves;
            // The list must not be empty here, as the remainder by zero is undefined. The draw
            // comes from the generator that PlayGame is also given, so an extra draw changes the
            // rest of the run.
            return static_cast<std::size_t>(rng() % listed.size());
        };
    const auto checkBoard = [&failures](const Board& board) {
        if (!Consistent(board)) {
            ADD_FAILURE() << "a side no longer has 15 checkers";
            ++failures;
        }
    };
    // ADD_FAILURE does not stop a test, so the count ends the run after the first game that fails
    // instead of repeating the message for every game.
    for (int game = 0; game < BG_RULES_SELF_PLAY_GAMES && failures == 0; ++game) {
        SelfPlayCorpus::PlayGame(rng, checkAndPickAtRandom, checkBoard);
    }
    // Guards against a run that passes because hardly anything was checked: the games must average
    // more than 100 decisions.
    EXPECT_GT(moves, 100L * BG_RULES_SELF_PLAY_GAMES);
}

std::vector<int> RandomDice(std::mt19937& rng) {
    // One to four dice, each rolled by itself, so the lists also hold mixes that no single throw
    // gives, such as three different values.
    std::vector<int> dice(1 + rng() % 4);
    for (int& d : dice) {
        d = SelfPlayCorpus::RollDie(rng);
    }
    return dice;
}

TEST(RulesSelfPlay, ComputerChoicesEqualThePlainRecursionOnRandomPositions) {
    std::mt19937 rng(77);
    int compared = 0;
    // Counts only positions that have a move. One without moves is still checked against its
    // mirror, then skipped, since there is nothing to choose.
    while (compared < BG_RULES_RANDOM_POSITIONS) {
        const Board board = RandomPosition(rng);
        const std::vector<int> dice = RandomDice(rng);
        const std::vector<Move> moves = board.GetValidMoves(dice);
        ASSERT_TRUE(MirrorsTheOtherSide(board, dice, moves));
        if (moves.empty()) {
            continue;
        }
        const Move chosen = board.AISelectMove(board, moves);
        // Compares indexes, not moves. A choice that is not in the list makes find return the end,
        // so its index is moves.size() and the check fails.
        ASSERT_EQ(
            std::find(moves.begin(), moves.end(), chosen) - moves.begin(),
            static_cast<std::ptrdiff_t>(ReferenceComputerPlayer::AISelectIndex(board, moves)));
        ++compared;
    }
}

TEST(RulesSelfPlay, ComputerChoicesEqualThePlainRecursion) {
    const std::vector<SelfPlayCorpus::Decision> corpus =
        SelfPlayCorpus::Collect(1, BG_RULES_EQUALITY_DECISIONS);
    std::set<int> doubles;
    for (const SelfPlayCorpus::Decision& decision : corpus) {
        const Move chosen = decision.board.AISelectMove(decision.board, decision.moves);
        const std::size_t expected =
            ReferenceComputerPlayer::AISelectIndex(decision.board, decision.moves);
        ASSERT_EQ(std::find(decision.moves.begin(), decision.moves.end(), chosen) -
                      decision.moves.begin(),
                  static_cast<std::ptrdiff_t>(expected));
        // A double is played as four dice, so three left after the first move marks the start of
        // such a turn, and any of them is the double's value. An ordinary throw leaves one.
        if (decision.moves.front().diceValuesLeft.size() == 3) {
            doubles.insert(decision.moves.front().diceValuesLeft.front());
        }
    }
    EXPECT_EQ(doubles.size(), 6u) << "the corpus holds every double";
}

}  // namespace
}  // namespace bg
