// Game, the review of a finished match: begun from its end screen for the players on this
// device, its pages shown on the board, back to the end screen.
#include "game/Game.h"
#include "game/match/MatchExport.h"

namespace bg {

void Game::ReviewButtonPressed() {
    const std::shared_ptr<const Evaluator> evaluator = computer_.StrongEvaluator();
    if (evaluator == nullptr || !match_.Over() || menus_.Shown() != Screen::MatchWon) {
        return;
    }
    std::vector<int> sides;
    for (int side = 0; side < 2; ++side) {
        if (match_.setup.players[static_cast<std::size_t>(side)].kind == PlayerKind::Person) {
            sides.push_back(side);
        }
    }
    review_.Begin(RecordOf(match_), sides, evaluator);
    menus_.ShowScreen(Screen::Review);
}

void Game::ReviewNextPressed() {
    if (review_.Next()) {
        ShowReviewedBoard();
    }
}

void Game::ReviewClosePressed() {
    if (menus_.Shown() != Screen::Review) {
        return;
    }
    review_.End();
    board_.PlaceCheckersOn(match_.boardRep);
    menus_.ShowScreen(Screen::MatchWon);
}

void Game::ShowReviewedBoard() {
    const Board* page = review_.PageBoard();
    board_.PlaceCheckersOn(page != nullptr ? *page : match_.boardRep);
}

}  // namespace bg
