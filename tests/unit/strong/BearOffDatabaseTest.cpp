// The bear-off database against brute force over the rules' own move lists on small
// positions, its chances in known cases, the checked file refusing every kind of
// damage, and the committed file being what the builder makes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "BearOffBuilder.h"
#include "rules/strong/BearOffDatabase.h"
#include "rules/strong/Evaluator.h"
#include "rules/strong/WeightsFile.h"

namespace bg {
namespace {

using Home = BearOffDatabase::Home;

constexpr double kTolerance = 2.0 / BearOffDatabase::kScale;

// Player 1 bearing off `mover` (on points 0..5), player 2 `other` (on its home points
// 23..18), player 1 to move.
Board BearOffBoard(const Home& mover, const Home& other) {
    Board board;
    board.points.fill(0);
    int moverCount = 0;
    int otherCount = 0;
    for (int k = 0; k < BearOffDatabase::kHomePoints; ++k) {
        board.points[k] = mover[k];
        board.points[Board::kPointCount - 1 - k] = -other[k];
        moverCount += mover[k];
        otherCount += other[k];
    }
    board.checkersOnBar = {0, 0};
    board.bearCount = {Board::kCheckersPerSide - moverCount, Board::kCheckersPerSide - otherCount};
    board.player1Turn = true;
    return board;
}

Home MoverHome(const Board& board) {
    Home home{};
    for (int k = 0; k < BearOffDatabase::kHomePoints; ++k) {
        home[k] = static_cast<std::int8_t>(board.points[k]);
    }
    return home;
}

// Every home player 1 can be left with after `dice`, walking the board's move lists.
void Plays(const Board& board, const std::vector<int>& dice, std::set<Home>& out) {
    const std::vector<Move> moves = dice.empty() ? std::vector<Move>{} : board.GetValidMoves(dice);
    if (moves.empty()) {
        out.insert(MoverHome(board));
        return;
    }
    for (const Move& move : moves) {
        Board next = board;
        if (next.ApplyMove(move)) {
            out.insert(Home{});
        } else {
            Plays(next, move.diceValuesLeft, out);
        }
    }
}

std::vector<std::pair<std::vector<int>, double>> Rolls() {
    std::vector<std::pair<std::vector<int>, double>> rolls;
    for (int a = 1; a <= 6; ++a) {
        for (int b = a; b <= 6; ++b) {
            rolls.push_back({a == b ? std::vector<int>{a, a, a, a} : std::vector<int>{a, b},
                             (a == b ? 1.0 : 2.0) / 36.0});
        }
    }
    return rolls;
}

bool Empty(const Home& home) {
    return home == Home{};
}

// The fewest rolls on average to bear `home` off, by brute force.
double FewestRolls(const Home& home, std::map<Home, double>& memo) {
    if (Empty(home)) {
        return 0.0;
    }
    if (const auto known = memo.find(home); known != memo.end()) {
        return known->second;
    }
    double mean = 1.0;
    for (const auto& [dice, chance] : Rolls()) {
        std::set<Home> plays;
        Plays(BearOffBoard(home, Home{}), dice, plays);
        double best = 1e9;
        for (const Home& left : plays) {
            best = std::min(best, FewestRolls(left, memo));
        }
        mean += chance * best;
    }
    return memo[home] = mean;
}

// The exact chance that the side to roll with `mover` wins against `other`.
double WinChance(const Home& mover, const Home& other,
                 std::map<std::pair<Home, Home>, double>& memo) {
    if (const auto known = memo.find({mover, other}); known != memo.end()) {
        return known->second;
    }
    double win = 0.0;
    for (const auto& [dice, chance] : Rolls()) {
        std::set<Home> plays;
        Plays(BearOffBoard(mover, other), dice, plays);
        double best = 0.0;
        for (const Home& left : plays) {
            best = std::max(best, Empty(left) ? 1.0 : 1.0 - WinChance(other, left, memo));
        }
        win += chance * best;
    }
    return memo[{mover, other}] = win;
}

const BearOffDatabase& Small() {
    static const BearOffDatabase database = BearOffBuilder::Build(4, 3);
    return database;
}

const BearOffDatabase& Shipped() {
    static const BearOffDatabase database = BearOffDatabase::Load(BG_BEAROFF_DATABASE_PATH);
    return database;
}

TEST(BearOffDatabase, RanksEverySetInOrder) {
    for (const int checkers : {3, 6, 15}) {
        const std::vector<Home> sets = BearOffDatabase::AllSets(checkers);
        ASSERT_EQ(sets.size(), BearOffDatabase::SetCount(checkers));
        for (std::size_t i = 0; i < sets.size(); ++i) {
            ASSERT_EQ(BearOffDatabase::Rank(sets[i], checkers), i) << checkers;
        }
    }
    std::size_t fifteens = 0;
    for (const Home& home : BearOffDatabase::AllSets(15)) {
        int n = 0;
        for (const std::int8_t c : home) {
            n += c;
        }
        if (n == 15) {
            ASSERT_EQ(BearOffDatabase::FifteenRank(home), fifteens++);
        }
    }
    EXPECT_EQ(fifteens, 15504u);
}

// Every set of up to four checkers: the chances of being off in n rolls add up to one
// and their mean is the fewest rolls on average.
TEST(BearOffDatabase, OneSidedIsTheFewestRollsOfBruteForce) {
    std::map<Home, double> memo;
    for (const Home& home : BearOffDatabase::AllSets(4)) {
        if (Empty(home)) {
            continue;
        }
        double total = 0.0;
        double mean = 0.0;
        for (int n = 1; n < BearOffDatabase::kMaxRolls; ++n) {
            total += Small().OffIn(home, n);
            mean += n * Small().OffIn(home, n);
        }
        ASSERT_NEAR(total, 1.0, 4 * kTolerance);
        ASSERT_NEAR(mean, FewestRolls(home, memo), 20 * kTolerance);
    }
}

// Every pair of sets of up to three checkers: the exact chance of winning.
TEST(BearOffDatabase, TwoSidedIsExactAgainstBruteForce) {
    std::map<std::pair<Home, Home>, double> memo;
    for (const Home& mover : BearOffDatabase::AllSets(3)) {
        for (const Home& other : BearOffDatabase::AllSets(3)) {
            if (Empty(mover) || Empty(other)) {
                continue;
            }
            ASSERT_NEAR(Small().TwoSidedWin(mover, other), WinChance(mover, other, memo),
                        kTolerance);
        }
    }
}

TEST(BearOffDatabase, KnowsTheFamiliarCases) {
    const Home oneOnSix = {0, 0, 0, 0, 0, 1};
    const Home fifteenOnSix = {0, 0, 0, 0, 0, 15};
    // A checker on the 6 point is off with every roll but the 9 of 36 that move it less
    // than six pips (1-1 and the mixed rolls below 6). The first of fifteen there must
    // come off exactly, the others standing higher: with a 6 (11 rolls), 5-1 and 4-2
    // (2 each), 3-3 and 2-2: 17.
    EXPECT_NEAR(Shipped().OffIn(oneOnSix, 1), 27.0 / 36.0, kTolerance);
    EXPECT_NEAR(Shipped().FirstOffIn(fifteenOnSix, 1), 17.0 / 36.0, kTolerance);
    // Two on the 1 point against one on the 1 point: off at once, whatever the roll.
    const MoverPosition position = MoverPosition::FromBoard(BearOffBoard({2}, {1}));
    ASSERT_TRUE(Shipped().Covers(position));
    EXPECT_NEAR(Shipped().Outcomes(position).win, 1.0, kTolerance);
    // Last checker on the 1 point against fifteen at home, none off: a certain gammon.
    const GameOutcomes gammon =
        Shipped().Outcomes(MoverPosition::FromBoard(BearOffBoard({1}, fifteenOnSix)));
    EXPECT_NEAR(gammon.win, 1.0, kTolerance);
    EXPECT_NEAR(gammon.winGammon, 1.0, kTolerance);
    EXPECT_EQ(gammon.winBackgammon, 0.0);
    // Fifteen on the 6 point to roll against one checker on the 2 point: lost, as the
    // other is off with any roll; gammoned unless the first roll takes one off.
    const GameOutcomes lost =
        Shipped().Outcomes(MoverPosition::FromBoard(BearOffBoard(fifteenOnSix, {0, 1})));
    EXPECT_NEAR(lost.win, 0.0, kTolerance);
    EXPECT_NEAR(lost.loseGammon, 1.0 - 17.0 / 36.0, kTolerance);
}

// The evaluator asks the database wherever it covers the position, and the networks
// only where a checker is still out of its home board.
TEST(BearOffDatabase, TheEvaluatorAnswersFromItWhereBothSidesBearOff) {
    const Evaluator evaluator(WeightsFile::Load(BG_STRONG_WEIGHTS_PATH),
                              std::make_shared<const BearOffDatabase>(Shipped()));
    const MoverPosition covered = MoverPosition::FromBoard(BearOffBoard({3, 2, 0, 4}, {0, 5, 1}));
    EXPECT_EQ(evaluator.Evaluate(covered).win, Shipped().Outcomes(covered).win);
    Board outside = BearOffBoard({3, 2, 0, 4}, {0, 5, 1});
    outside.points[7] = 1;  // one checker still on the 8 point
    outside.bearCount[0] -= 1;
    const MoverPosition notCovered = MoverPosition::FromBoard(outside);
    EXPECT_FALSE(Shipped().Covers(notCovered));
    EXPECT_EQ(evaluator.Evaluate(notCovered).win,
              evaluator.NetworkFor(notCovered).Evaluate(notCovered).win);
}

void PutLittle(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int k = 0; k < 4; ++k) {
        bytes[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(value >> (8 * k));
    }
}

void Reseal(std::vector<std::uint8_t>& bytes) {
    const std::size_t body = bytes.size() - 4;
    PutLittle(bytes, body, WeightsFile::Crc32(std::span(bytes).first(body)));
}

struct Damage {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> apply;
    const char* message;
};

class BearOffFileRefuses : public testing::TestWithParam<Damage> {};

TEST_P(BearOffFileRefuses, WithAClearMessage) {
    std::vector<std::uint8_t> bytes = Small().Serialize();
    GetParam().apply(bytes);
    try {
        BearOffDatabase::Parse(bytes);
        FAIL() << "accepted";
    } catch (const BearOffError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos)
            << error.what();
        EXPECT_EQ(std::string(error.what()).rfind("bear-off database: ", 0), 0u) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, BearOffFileRefuses,
    testing::Values(Damage{"Empty", [](auto& b) { b.clear(); }, "truncated (0 bytes"},
                    Damage{"OtherMagic", [](auto& b) { b[1] = 'X'; }, "not a bear-off database"},
                    Damage{"FlippedBit", [](auto& b) { b[b.size() / 2] ^= 0x04; }, "damaged"},
                    Damage{"CutShort", [](auto& b) { b.pop_back(); }, "damaged"},
                    Damage{"NextVersion",
                           [](auto& b) {
                               PutLittle(b, 4, BearOffDatabase::kVersion + 1);
                               Reseal(b);
                           },
                           "format version 2 is not supported"},
                    Damage{"NoOneSidedCheckers",
                           [](auto& b) {
                               PutLittle(b, 8, 0);
                               Reseal(b);
                           },
                           "0 one-sided checkers"},
                    Damage{"TwoSidedBeyondOneSided",
                           [](auto& b) {
                               PutLittle(b, 12, 5);
                               Reseal(b);
                           },
                           "5 two-sided checkers"},
                    Damage{"TablesCutShort",
                           [](auto& b) {
                               b.erase(b.end() - 6, b.end() - 4);
                               Reseal(b);
                           },
                           "truncated"},
                    Damage{"TablesTooLong",
                           [](auto& b) {
                               b.insert(b.begin() + 16, {1, 0});
                               Reseal(b);
                           },
                           "too long"},
                    Damage{"RollsBeyondTheLast",
                           [](auto& b) {
                               b[16] = 200;  // the first roll count of the first set
                               Reseal(b);
                           },
                           "beyond"}),
    [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST(BearOffDatabase, LoadNamesTheFileItCannotRead) {
    const std::string path = testing::TempDir() + "bearoff-damaged.bgdb";
    std::vector<std::uint8_t> bytes = Small().Serialize();
    bytes[30] ^= 1;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    try {
        BearOffDatabase::Load(path);
        FAIL() << "accepted";
    } catch (const BearOffError& error) {
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
    }
    std::remove(path.c_str());
    EXPECT_THROW(BearOffDatabase::Load(path), BearOffError);
}

#ifndef BG_SANITIZED
// The committed assets/ai/bearoff.bgdb is what `bg-bearoff` makes today (a few seconds;
// left out of the sanitizer build).
TEST(BearOffDatabase, TheCommittedFileIsWhatTheBuilderMakes) {
    std::ifstream in(BG_BEAROFF_DATABASE_PATH, std::ios::binary);
    const std::vector<std::uint8_t> committed((std::istreambuf_iterator<char>(in)),
                                              std::istreambuf_iterator<char>());
    EXPECT_TRUE(BearOffBuilder::Build(15, 6).Serialize() == committed);
}
#endif

}  // namespace
}  // namespace bg
