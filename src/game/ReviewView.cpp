/*
 * Rates the decisions of a finished match a slice per frame, then pages through the results. Begin
 * makes one reviewer per side, Update runs them one after another and merges their worst decisions
 * into one list, and ShowPage writes the current page into the panel. `page_` carries the state:
 * -1 before there are results, then an index into `mistakes_`, and finally the size of that list,
 * which stands for the summary page.
 */
#include "game/ReviewView.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/Label.h"
#include "engine/SceneObject.h"
#include "game/LanguageHelper.h"
#include "rules/match/MatchFile.h"

namespace bg {

namespace {

// The review's share of one frame, as the strong computer's thinking has.
constexpr std::chrono::microseconds kReviewPerFrame{4000};

engine::Label* WordOf(engine::SceneObject* button) {
    engine::SceneObject* child = button != nullptr ? button->Child(0) : nullptr;
    return child != nullptr ? child->GetComponent<engine::Label>() : nullptr;
}

// Rounds to the decimals of `format`: 0.1234 with "%.2f" gives "0.12". Text beyond 15 characters
// is cut off by snprintf.
std::string Amount(double value, const char* format) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

ReviewView::ReviewView(const GameConnections& seams) : seams_(seams) {}

ReviewView::~ReviewView() = default;

void ReviewView::ShowWords() {
    for (const auto& [button, key] :
         {std::pair{reviewButton, "review"}, std::pair{nextButton, "review next"},
          std::pair{closeButton, "review close"}}) {
        if (engine::Label* word = WordOf(button)) {
            word->text = seams_.texts->GetTextValue(key);
        }
    }
    // The page's text was composed in the earlier language, so an open page is written again.
    if (page_ >= 0) {
        ShowPage();
    }
}

void ReviewView::Offer(bool offered) {
    if (reviewButton != nullptr) {
        reviewButton->SetActive(offered);
    }
}

void ReviewView::Begin(const MatchRecord& record, const std::vector<int>& sides,
                       std::shared_ptr<const Evaluator> evaluator) {
    // Drops the old reviewers before the record they were built from is overwritten, and resets
    // the page.
    End();
    record_ = record;
    for (const int side : sides) {
        reviewers_.push_back(std::make_unique<MatchReviewer>(record_, evaluator, side));
    }
    if (title != nullptr) {
        title->text = seams_.texts->GetTextValue("reviewing");
    }
    if (body != nullptr) {
        body->text.clear();
    }
    if (nextButton != nullptr) {
        nextButton->SetActive(false);
    }
}

// With no reviewers and `page_` at -1, Active() turns false and Next and PageBoard have nothing to
// give.
void ReviewView::End() {
    reviewers_.clear();
    reviews_.clear();
    mistakes_.clear();
    page_ = -1;
}

bool ReviewView::Update() {
    if (reviewers_.empty()) {
        return false;
    }
    const auto start = std::chrono::steady_clock::now();
    // The clock is read only between steps, so a frame can overrun the share by the length of its
    // last step.
    while (std::chrono::steady_clock::now() - start < kReviewPerFrame) {
        // The number of finished reviews is also the index of the reviewer at work: with two sides
        // it is 0, then 1 once the first result is stored. It stays in range because the last
        // result clears the reviewers and returns.
        MatchReviewer& reviewer = *reviewers_[reviews_.size()];
        if (!reviewer.Step()) {
            continue;
        }
        reviews_.push_back(reviewer.Result());
        if (reviews_.size() < reviewers_.size()) {
            continue;
        }
        for (const SideReview& review : reviews_) {
            // `biggest` holds indices into the same review's `decisions`.
            for (const std::size_t i : review.biggest) {
                mistakes_.push_back(review.decisions[i]);
            }
        }
        // Mistakes of equal error keep the order of the sides given to Begin.
        std::stable_sort(mistakes_.begin(), mistakes_.end(),
                         [](const auto& a, const auto& b) { return a.error > b.error; });
        // The min lets the resize only shrink the list; growing it would add blank mistakes as
        // pages.
        mistakes_.resize(std::min(mistakes_.size(), kMistakesShown));
        reviewers_.clear();
        page_ = 0;
        if (nextButton != nullptr) {
            nextButton->SetActive(true);
        }
        ShowPage();
        return true;
    }
    return false;
}

// With three mistakes, pages 0 to 2 show them and page 3 is the summary, where this returns false.
// Without mistakes, page 0 is already the summary.
bool ReviewView::Next() {
    if (page_ < 0 || page_ >= static_cast<int>(mistakes_.size())) {
        return false;
    }
    ++page_;
    ShowPage();
    return true;
}

// The pointer leads into `mistakes_`, so it must not be kept across Begin or End.
const Board* ReviewView::PageBoard() const {
    return page_ >= 0 && page_ < static_cast<int>(mistakes_.size())
               ? &mistakes_[static_cast<std::size_t>(page_)].board
               : nullptr;
}

std::string ReviewView::ChoiceText(const ReviewedDecision& decision, bool played) const {
    switch (decision.kind) {
        case ReviewedDecision::Kind::Turn:
            return TurnText(played ? decision.played : decision.best, decision.side);
        case ReviewedDecision::Kind::Double:
            return seams_.texts->GetTextValue((played ? decision.playedYes : decision.bestYes)
                                                  ? "review double"
                                                  : "review no double");
        case ReviewedDecision::Kind::Take:
            return seams_.texts->GetTextValue(
                (played ? decision.playedYes : decision.bestYes) ? "review take" : "review pass");
    }
    return {};
}

// Needs `page_` at 0 or above, since -1 would pass the comparison below and index out of range.
void ReviewView::ShowPage() {
    LanguageHelper& texts = *seams_.texts;
    if (page_ < static_cast<int>(mistakes_.size())) {
        const ReviewedDecision& mistake = mistakes_[static_cast<std::size_t>(page_)];
        title->text = texts.Format("review mistake",
                                   {std::to_string(page_ + 1), std::to_string(mistakes_.size()),
                                    record_.names[static_cast<std::size_t>(mistake.side)]});
        body->text = texts.Format("review played", {ChoiceText(mistake, true)}) + "\n" +
                     texts.Format("review best", {ChoiceText(mistake, false)}) + "\n" +
                     texts.Format("hint lost", {Amount(mistake.error, "%.2f")});
        return;
    }
    title->text = texts.GetTextValue(mistakes_.empty() ? "review no mistakes" : "review");
    std::string lines;
    for (const SideReview& review : reviews_) {
        lines += (lines.empty() ? "" : "\n") +
                 texts.Format("review summary", {review.name, Amount(review.averageError, "%.3f"),
                                                 texts.GetTextValue(review.rating->key)});
    }
    body->text = lines;
    // The summary is the last page, so nothing follows it.
    if (nextButton != nullptr) {
        nextButton->SetActive(false);
    }
}

}  // namespace bg
