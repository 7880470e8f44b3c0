// Evaluator: the strong player's judgement of a position with the side to move about
// to roll: its chances of each ending (GameOutcomes).
//
// Its networks serve one phase each: a contact network while the sides can still hit,
// a race network once they have passed each other (or one network for every
// position, as the first strong player's). Where both sides are bearing off and the
// bear-off database holds them, the database answers exactly instead.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "rules/GameOutcomes.h"
#include "rules/strong/BearOffDatabase.h"
#include "rules/strong/Network.h"

namespace bg {

class Evaluator {
public:
    // `networks`: one of Phase::Any, or one of Phase::Contact and one of Phase::Race;
    // otherwise throws WeightsError. `bearOff` may be null.
    explicit Evaluator(std::vector<Network> networks,
                       std::shared_ptr<const BearOffDatabase> bearOff = nullptr);
    Evaluator(const Evaluator&) = delete;  // it points into its own networks
    Evaluator& operator=(const Evaluator&) = delete;

    // Reads the weights file and, when `bearOffPath` is not empty, the bear-off
    // database; throws WeightsError or BearOffError.
    static std::shared_ptr<const Evaluator> Load(const std::string& weightsPath,
                                                 const std::string& bearOffPath);

    // The chances of the mover of `position` (not over), who is to roll.
    GameOutcomes Evaluate(const MoverPosition& position) const;

    // The mover's chances once it has played to `final`, the opponent to roll next (the
    // game's end when the mover has borne off all fifteen).
    GameOutcomes AfterTurn(const MoverPosition& final) const;

    // How the mover of `position`, who has borne off all fifteen, has won: a gammon
    // when the opponent has borne off none, a backgammon when one of its checkers is
    // also still on the bar or in the mover's home board.
    static GameOutcomes Won(const MoverPosition& position);

    // Whether the sides have passed each other, so no checker can be hit again.
    static bool IsRace(const MoverPosition& position);

    // The network that rates `position` when the database does not.
    const Network& NetworkFor(const MoverPosition& position) const;

    const std::vector<Network>& Networks() const { return networks_; }
    const BearOffDatabase* BearOff() const { return bearOff_.get(); }

private:
    std::vector<Network> networks_;
    std::shared_ptr<const BearOffDatabase> bearOff_;
    const Network* contact_ = nullptr;
    const Network* race_ = nullptr;
};

}  // namespace bg
