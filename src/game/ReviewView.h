// ReviewView: the review of a finished match, from its end screen. Its button, beside the save
// button, has the strong evaluator rate the decisions of the players on this device
// (MatchReviewer, a few milliseconds a frame); the panel then shows their biggest mistakes one
// after another, the board set to the position of each, with what was played, what was best
// and what it lost, and last each player's average error per decision and rating word.
#pragma once

#include <memory>
#include <vector>

#include "game/GameConnections.h"
#include "rules/match/MatchRecord.h"
#include "rules/strong/MatchReview.h"

namespace bg::engine {
class Label;
class SceneObject;
}  // namespace bg::engine

namespace bg {

class ReviewView {
public:
    static constexpr std::size_t kMistakesShown = MatchReview::kBiggestMistakes;

    explicit ReviewView(const GameConnections& seams);
    ~ReviewView();

    // ---- Scene references (set by the review's scene builder)
    engine::SceneObject* reviewButton = nullptr;  // child 0 holds its word
    engine::SceneObject* panel = nullptr;
    engine::Label* title = nullptr;
    engine::Label* body = nullptr;
    engine::SceneObject* nextButton = nullptr;  // child 0 holds its word
    engine::SceneObject* closeButton = nullptr;

    // The buttons' words in the language now chosen.
    void ShowWords();
    // Whether the review button is offered (the strong evaluator has loaded).
    void Offer(bool offered);

    // Starts the review of `record` for `sides` by `evaluator`.
    void Begin(const MatchRecord& record, const std::vector<int>& sides,
               std::shared_ptr<const Evaluator> evaluator);
    void End();
    bool Active() const { return !reviewers_.empty() || page_ >= 0; }

    // Each frame while active: a share of the review; true in the frame it is done, when its
    // first page is shown.
    bool Update();
    // The next page; false after the last.
    bool Next();
    // The position the page shows (before its mistake); none on the summary page.
    const Board* PageBoard() const;

private:
    void ShowPage();
    std::string ChoiceText(const ReviewedDecision& decision, bool played) const;

    const GameConnections& seams_;
    MatchRecord record_;
    std::vector<std::unique_ptr<MatchReviewer>> reviewers_;
    std::vector<SideReview> reviews_;
    std::vector<ReviewedDecision> mistakes_;  // the biggest of all sides, largest first
    int page_ = -1;                           // -1 while reviewing or inactive
};

}  // namespace bg
