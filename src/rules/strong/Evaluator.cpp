/*
 * Sends each position to whatever rates it: the bear-off database when there is one and it covers
 * the position, otherwise the contact or the race network, as IsRace decides. The constructor
 * sorts the networks into two pointers and throws unless both end up set, so NetworkFor can
 * dereference them unchecked. AfterTurn rates a finished turn by asking Evaluate from the
 * opponent's side and flipping the answer back, or through Won when the game is over.
 */
#include "rules/strong/Evaluator.h"

#include "rules/strong/WeightsFile.h"

namespace bg {

Evaluator::Evaluator(std::vector<Network> networks, std::shared_ptr<const BearOffDatabase> bearOff)
    : networks_(std::move(networks)), bearOff_(std::move(bearOff)) {
    for (const Network& network : networks_) {
        switch (network.GetPhase()) {
            case Network::Phase::Any:
                // A network for every position fills both roles only when it is alone. Beside
                // another network it is not assigned, so at least one role stays empty and the
                // check below throws.
                if (networks_.size() == 1) {
                    contact_ = race_ = &network;
                }
                break;
            case Network::Phase::Contact:
                // A second network of the same phase clears the pointer again, so a duplicate is
                // refused like a missing phase. A third would set it once more, which is why the
                // check below also limits the count.
                contact_ = contact_ ? nullptr : &network;
                break;
            case Network::Phase::Race:
                race_ = race_ ? nullptr : &network;
                break;
        }
    }
    if (contact_ == nullptr || race_ == nullptr || networks_.size() > 2) {
        throw WeightsError(
            "strong weights: the file must hold one network for every position, or one for "
            "contact and one for the race");
    }
}

std::shared_ptr<const Evaluator> Evaluator::Load(const std::string& weightsPath,
                                                 const std::string& bearOffPath) {
    std::vector<Network> networks = WeightsFile::Load(weightsPath);
    std::shared_ptr<const BearOffDatabase> bearOff;
    if (!bearOffPath.empty()) {
        bearOff = std::make_shared<const BearOffDatabase>(BearOffDatabase::Load(bearOffPath));
    }
    return std::make_shared<const Evaluator>(std::move(networks), std::move(bearOff));
}

bool Evaluator::IsRace(const MoverPosition& position) {
    // The mover's rearmost checker (highest index) below the opponent's (lowest).
    int moverRearmost = position.bar[0] > 0 ? Board::kPointCount : -1;
    // With an opponent's checker on the bar this is -1, which no mover value can be below, so the
    // position is not a race.
    int opponentRearmost = position.bar[1] > 0 ? -1 : Board::kPointCount;
    for (int k = 0; k < Board::kPointCount; ++k) {
        if (position.points[k] > 0) {
            moverRearmost = k;
        } else if (position.points[k] < 0 && opponentRearmost == Board::kPointCount) {
            opponentRearmost = k;
        }
    }
    return moverRearmost < opponentRearmost;
}

const Network& Evaluator::NetworkFor(const MoverPosition& position) const {
    return IsRace(position) ? *race_ : *contact_;
}

GameOutcomes Evaluator::AfterTurn(const MoverPosition& final) const {
    return final.off[0] == Board::kCheckersPerSide ? Won(final)
                                                   : Evaluate(final.Turned()).Flipped();
}

GameOutcomes Evaluator::Won(const MoverPosition& position) {
    GameOutcomes won{1.0, 0.0, 0.0, 0.0, 0.0};
    if (position.off[1] == 0) {
        // The fields are cumulative: a backgammon also counts as a gammon and a win, so all three
        // are then 1.
        won.winGammon = 1.0;
        bool behind = position.bar[1] > 0;
        for (int k = 0; k < BearOffDatabase::kHomePoints && !behind; ++k) {
            behind = position.points[k] < 0;
        }
        won.winBackgammon = behind ? 1.0 : 0.0;
    }
    return won;
}

GameOutcomes Evaluator::Evaluate(const MoverPosition& position) const {
    if (bearOff_ && bearOff_->Covers(position)) {
        return bearOff_->Outcomes(position);
    }
    return NetworkFor(position).Evaluate(position);
}

}  // namespace bg
