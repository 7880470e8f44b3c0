/*
 * Gives two levels a common interface for match play, joining a move chooser to cube decisions.
 * Before each turn the mover is told what the game's outcomes are worth at the present score and
 * cube. Double and take are answered from the same calculation, each call picking its half of the
 * decision. The normal player works from the board directly, the strong one from its evaluator's
 * chances.
 */
#include "MatchPlayers.h"

#include <stdexcept>
#include <utility>

#include "rules/match/CubeDecisions.h"
#include "rules/match/MatchEquityTable.h"
#include "rules/match/NormalMatchMover.h"
#include "rules/strong/CubeChances.h"
#include "rules/strong/StrongPlayer.h"

namespace bg {

namespace {

class NormalCubePlayer : public CubePlayer {
public:
    MoveChooser& Mover() override { return mover_; }
    void StartTurn(const MatchScore& score, const DoublingCube& cube, int side) override {
        // Renewed every turn, as the cube can change within a game and the score between games.
        mover_.SetOutcomeValues(MatchEquityTable::Measured().Values(score, cube.Value(), side));
    }
    bool Doubles(const Board& board, const MatchScore& score, const DoublingCube& cube) override {
        return CubeDecisions::Normal(board, score, cube).doubles;
    }
    bool Takes(const Board& board, const MatchScore& score, const DoublingCube& cube) override {
        return CubeDecisions::Normal(board, score, cube).takes;
    }

private:
    NormalMatchMover mover_;
};

class StrongCubePlayer : public CubePlayer {
public:
    // The pointer is copied into evaluator_ first and then moved into player_. Members are
    // initialised in declaration order, so evaluator_ must stay declared above player_.
    explicit StrongCubePlayer(std::shared_ptr<const Evaluator> evaluator)
        : evaluator_(evaluator), player_(std::move(evaluator)) {}

    MoveChooser& Mover() override { return player_; }
    void StartTurn(const MatchScore& score, const DoublingCube& cube, int side) override {
        player_.SetMoveRule(score.Rule());
        player_.SetOutcomeValues(table_.Values(score, cube.Value(), side));
    }
    bool Doubles(const Board& board, const MatchScore& score, const DoublingCube& cube) override {
        return Decide(board, score, cube).doubles;
    }
    bool Takes(const Board& board, const MatchScore& score, const DoublingCube& cube) override {
        return Decide(board, score, cube).takes;
    }

private:
    // The side on roll comes from the board, not from who is asking, so the taker also judges the
    // position from the doubler's side and then reads `takes`.
    CubeDecision Decide(const Board& board, const MatchScore& score, const DoublingCube& cube) {
        const int onRoll = board.player1Turn ? 0 : 1;
        const GameOutcomes chances =
            CubeChances(*evaluator_, board, table_.Values(score, cube.Value(), onRoll));
        return CubeDecisions::Strong(table_, score, cube, onRoll, chances);
    }

    std::shared_ptr<const Evaluator> evaluator_;
    StrongPlayer player_;
    const MatchEquityTable& table_ = MatchEquityTable::Measured();
};

}  // namespace

// Must agree with the cases of MakeCubePlayer, which throws for the levels refused here.
bool PlaysMatches(Level level) {
    return level == Level::Normal || level == Level::Strong;
}

std::unique_ptr<CubePlayer> MakeCubePlayer(Level level, const Evaluators& evaluators) {
    switch (level) {
        case Level::Normal:
            return std::make_unique<NormalCubePlayer>();
        case Level::Strong:
            // Checked here because the cube decision dereferences the evaluator.
            if (!evaluators.current) {
                throw std::invalid_argument("level strong needs weights");
            }
            return std::make_unique<StrongCubePlayer>(evaluators.current);
        default:
            throw std::invalid_argument(std::string("level ") + LevelName(level) +
                                        " does not play matches");
    }
}

}  // namespace bg
